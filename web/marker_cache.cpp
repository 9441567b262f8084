// The marker cache in a page.
// Supplies: drawCachedMarker (src/marker_cache.h), drawRecordedMarkers (markers.h), and
// glutSwapBuffers, replaced at link time: the frame's end, where the markers recorded
// are drawn.
// The marker's geometry is recorded once per change of its shape into GL buffers,
// where the desktop keeps a display list: the browser's GL has none. While a frame is
// drawn each marker's placement is recorded instead of drawn, and the markers recorded
// are drawn by instancing (markers.js), one draw per batch of the geometry.
// Limits: where the browser has no instancing, each marker is drawn at once, one draw
// per batch.
// Depends on: shapes.cpp, markers.js, GL 1.5's buffers in the emulation.
#include "marker_cache.h"

#include "markers.h"
#include "shapes.h"

#include <GL/freeglut.h>
#include <cstddef>

// In markers.js.
extern "C" {
int jsMarkersInstanced();
void jsMarkerGeometry(GLuint vertices, GLuint indices, int stride, int position, int normal);
void jsMarkerBatch(GLenum mode, const float* colour, int count, int indexOffset, int vertexOffset);
void jsRecordMarker();
void jsDrawMarkers();
}

static std::vector<ShapeBatch> batches;
static ShapeBuffers buffers;
static bool kept = false;
static MarkerShape keptShape;
static int instanced = -1; // not asked yet

// The batches, as markers.js draws them from the buffers.
static void describeGeometry()
{
    jsMarkerGeometry(buffers.vertices, buffers.indices, sizeof(ShapeVertex),
                            offsetof(ShapeVertex, position), offsetof(ShapeVertex, normal));
    std::size_t vertexOffset = 0, indexOffset = 0;
    for (const ShapeBatch& b : batches) {
        jsMarkerBatch(b.mode, b.colour, static_cast<int>(b.indices.size()),
                             static_cast<int>(indexOffset), static_cast<int>(vertexOffset));
        vertexOffset += b.vertices.size() * sizeof(ShapeVertex);
        indexOffset += b.indices.size() * sizeof(GLushort);
    }
}

void drawCachedMarker(const MarkerShape& shape, void (*draw)())
{
    if (instanced < 0)
        instanced = jsMarkersInstanced();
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
        jsRecordMarker();
    else
        drawShapeBatches(batches, buffers);
}

void drawRecordedMarkers()
{
    if (instanced > 0)
        jsDrawMarkers();
}

// GLUT's own swap does nothing in a browser: the page shows the frame once its
// callback returns.
void glutSwapBuffers()
{
    drawRecordedMarkers();
}
