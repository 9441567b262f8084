// The marker's geometry, recorded once per change of its shape into GL buffers, where
// the desktop keeps a display list: the browser's GL has none. While a frame is drawn
// each marker's placement is recorded instead of drawn, and every marker recorded is
// drawn by instancing (markers.js), one draw per batch of the geometry: before
// anything else is drawn (the credits line, a shape drawn at once) and at the
// frame's end, for which glutSwapBuffers is replaced at link time. Where the browser
// has no instancing, each marker is drawn at once, one draw per batch.
#include "marker_cache.h"

#include "markers.h"
#include "shapes.h"

#include <GL/freeglut.h>
#include <cstddef>

// In markers.js.
extern "C" {
int quarnelleMarkersInstanced();
void quarnelleMarkerGeometry(GLuint vertices, GLuint indices, int stride, int position, int normal);
void quarnelleMarkerBatch(GLenum mode, const float* colour, int count, int indexOffset,
                          int vertexOffset);
void quarnelleRecordMarker();
void quarnelleDrawMarkers();
}

static std::vector<ShapeBatch> batches;
static ShapeBuffers buffers;
static bool kept = false;
static MarkerShape keptShape;
static int instanced = -1; // not asked yet

// The batches, as markers.js draws them from the buffers.
static void describeGeometry()
{
    quarnelleMarkerGeometry(buffers.vertices, buffers.indices, sizeof(ShapeVertex),
                            offsetof(ShapeVertex, position), offsetof(ShapeVertex, normal));
    std::size_t vertexOffset = 0, indexOffset = 0;
    for (const ShapeBatch& b : batches) {
        quarnelleMarkerBatch(b.mode, b.colour, static_cast<int>(b.indices.size()),
                             static_cast<int>(indexOffset), static_cast<int>(vertexOffset));
        vertexOffset += b.vertices.size() * sizeof(ShapeVertex);
        indexOffset += b.indices.size() * sizeof(GLushort);
    }
}

void drawCachedMarker(const MarkerShape& shape, void (*draw)())
{
    if (instanced < 0)
        instanced = quarnelleMarkersInstanced();
    if (!kept || !sameShape(keptShape, shape)) {
        drawRecordedMarkers(); // those recorded with the shape kept until now
        batches.clear();
        glPushMatrix();
        glLoadIdentity(); // recorded in the marker's own frame
        recordShapesInto(&batches);
        draw();
        recordShapesInto(nullptr);
        glPopMatrix();
        uploadShapeBatches(batches, buffers);
        if (instanced)
            describeGeometry();
        keptShape = shape;
        kept = true;
    }
    if (instanced)
        quarnelleRecordMarker();
    else
        drawShapeBatches(batches, buffers);
}

void drawRecordedMarkers()
{
    if (instanced > 0)
        quarnelleDrawMarkers();
}

// The frame's end. GLUT's own swap does nothing in a browser: the page shows the frame
// once its callback returns.
void glutSwapBuffers()
{
    drawRecordedMarkers();
}
