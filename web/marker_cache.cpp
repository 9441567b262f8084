// The marker's geometry, recorded once per change of its shape into one GL buffer,
// where the desktop keeps a display list: the browser's GL has none.
#include "marker_cache.h"

#include "shapes.h"

static std::vector<ShapeBatch> batches;
static ShapeBuffers buffers;
static bool kept = false;
static MarkerShape keptShape;

void drawCachedMarker(const MarkerShape& shape, void (*draw)())
{
    if (!kept || !sameShape(keptShape, shape)) {
        batches.clear();
        glPushMatrix();
        glLoadIdentity(); // recorded in the marker's own frame
        recordShapesInto(&batches);
        draw();
        recordShapesInto(nullptr);
        glPopMatrix();
        uploadShapeBatches(batches, buffers);
        keptShape = shape;
        kept = true;
    }
    drawShapeBatches(batches, buffers);
}
