// The desktop's marker cache: an OpenGL display list, compiled again when the shape
// changes. Supplies drawCachedMarker (src/marker_cache.h) for Linux and Windows.
// Limits: needs display lists, which the browser's GL lacks (web/marker_cache.cpp
// keeps GL buffers there). Depends on: OpenGL 1.1.
#include "marker_cache.h"

#include <GL/freeglut.h>

// A display list, compiled again when the shape changes.
static GLuint markerList = 0;
static MarkerShape markerListFor;

void drawCachedMarker(const MarkerShape& shape, void (*draw)())
{
    if (!markerList || !sameShape(markerListFor, shape)) {
        if (!markerList)
            markerList = glGenLists(1);
        glNewList(markerList, GL_COMPILE);
        draw();
        glEndList();
        markerListFor = shape;
    }
    glCallList(markerList);
}
