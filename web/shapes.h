// freeglut's shapes in the browser. freeglut hands each shape to GL as client arrays
// in several draws, which the browser's GL emulation misdraws; here each shape is
// gathered into one array of triangles or lines with interleaved positions and
// normals, and either drawn at once or recorded for the marker cache.
#pragma once

// GL 1.5's buffers, which the emulation has.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "client_arrays.h"
#include <vector>

struct ShapeVertex {
    float position[3];
    float normal[3];
};

// One colour's run of triangles or of lines, as indices into its own vertices:
// shared vertices are lit once, which is most of the cost on a software renderer.
struct ShapeBatch {
    GLenum mode; // GL_TRIANGLES or GL_LINES
    float colour[4];
    std::vector<ShapeVertex> vertices;
    std::vector<GLushort> indices;
};

// While a list is given, shapes are recorded into it instead of drawn: in the
// coordinates of the modelview matrix at the time, with the current colour.
void recordShapesInto(std::vector<ShapeBatch>* batches);

// GL buffers holding the vertices and the indices of recorded batches, in order.
struct ShapeBuffers {
    GLuint vertices = 0, indices = 0;
};
void uploadShapeBatches(const std::vector<ShapeBatch>& batches, ShapeBuffers& buffers);

// Draws recorded batches from their buffers, or straight from memory when there are
// none.
void drawShapeBatches(const std::vector<ShapeBatch>& batches, const ShapeBuffers& buffers = {});
