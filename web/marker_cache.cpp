// The marker cache in a page, where WebGL has no display lists: the marker's shapes
// recorded again once its shape changes and kept in GL, each marker a placement of them.
// Limits: one marker shape at a time, as the scene has.
// Depends on: shapes.cpp, gl.cpp.
#include "marker_cache.h"

#include "gl.h"
#include "shapes.h"

#include <GL/freeglut.h>

static MarkerShape keptShape;
// Recorded into here, never into a list on a stack that a fault may leave behind.
static std::vector<ShapeBatch> batches;

void drawCachedMarker(const MarkerShape& shape, void (*draw)())
{
    if (!geometryKept() || !sameShape(keptShape, shape)) {
        batches.clear();
        glPushMatrix();
        glLoadIdentity(); // recorded in the marker's own frame
        recordShapesInto(&batches);
        draw();
        recordShapesInto(nullptr);
        glPopMatrix();
        keepGeometry(batches);
        keptShape = shape;
    }
    placeGeometry();
}
