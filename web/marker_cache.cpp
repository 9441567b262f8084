// The marker cache in a page, where WebGL has no display lists: the marker's shapes
// recorded again once its shape changes and kept in GL, each marker a placement of them.
// Limits: one marker shape at a time, as the scene has.
// Depends on: shapes.cpp, gl.cpp.
#include "marker_cache.h"

#include "gl.h"
#include "shapes.h"

#include <GL/freeglut.h>

static bool kept = false;
static MarkerShape keptShape;

void drawCachedMarker(const MarkerShape& shape, void (*draw)())
{
    if (!kept || !sameShape(keptShape, shape)) {
        std::vector<ShapeBatch> batches;
        glPushMatrix();
        glLoadIdentity(); // recorded in the marker's own frame
        recordShapesInto(&batches);
        draw();
        recordShapesInto(nullptr);
        glPopMatrix();
        keepGeometry(batches);
        keptShape = shape;
        kept = true;
    }
    placeGeometry();
}
