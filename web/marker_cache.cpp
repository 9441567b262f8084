// The marker cache in a page.
// Supplies: drawCachedMarker (src/marker_cache.h).
// The marker's geometry is recorded once a change of its shape and kept in GL
// (gl.h), where the desktop keeps a display list: WebGL has none. Each marker then
// places the geometry kept, and the placements are drawn together by instancing, one
// draw a batch of the geometry.
// Limits: one marker shape at a time, as the scene has.
// Depends on: shapes.cpp, gl.cpp.
#include "marker_cache.h"

#include "gl.h"
#include "shapes.h"

#include <GL/freeglut.h>

static MarkerShape keptShape;
static unsigned keptAs = 0; // the geometry kept for keptShape; 0 for none

void drawCachedMarker(const MarkerShape& shape, void (*draw)())
{
    if (keptAs == 0 || keptAs != keptGeometry() || !sameShape(keptShape, shape)) {
        std::vector<ShapeBatch> batches;
        glPushMatrix();
        glLoadIdentity(); // recorded in the marker's own frame
        recordShapesInto(&batches);
        draw();
        recordShapesInto(nullptr);
        glPopMatrix();
        keepGeometry(batches);
        keptShape = shape;
        keptAs = keptGeometry();
    }
    placeGeometry();
}
