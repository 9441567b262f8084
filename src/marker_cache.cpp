/*
 * Records a marker's drawing in one display list and replays it until the shape changes.
 */
#include "marker_cache.h"

#include <GL/freeglut.h>

bool sameShape(const MarkerShape& a, const MarkerShape& b)
{
    return a.sphereSize == b.sphereSize && a.vectorLength == b.vectorLength &&
           a.functionFlag == b.functionFlag && a.slices == b.slices && a.stacks == b.stacks;
}

// A display list, compiled again when the shape changes.
static GLuint markerList = 0;
static MarkerShape markerListFor;

void drawCachedMarker(const MarkerShape& shape, void (*draw)())
{
    if (!markerList || !sameShape(markerListFor, shape)) {
        // The name is generated once; recompiling under it replaces the old contents.
        if (!markerList)
            markerList = glGenLists(1);
        glNewList(markerList, GL_COMPILE);
        draw();
        glEndList();
        markerListFor = shape;
    }
    // GL_COMPILE only records, so this call draws even just after compiling.
    glCallList(markerList);
}
