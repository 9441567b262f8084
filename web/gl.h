// The GL this folder supplies over WebGL 2 (gl.cpp): what the rest of the folder asks
// of it beyond the GL calls of the shared code.
#pragma once

#include <GL/gl.h>
#include <vector>

// One vertex of a shape, and one colour's run of triangles or of lines, as indices into
// its own vertices: shared vertices are lit once.
struct ShapeVertex {
    float position[3];
    float normal[3];
};
struct ShapeBatch {
    GLenum mode; // GL_TRIANGLES or GL_LINES
    float colour[4];
    std::vector<ShapeVertex> vertices;
    std::vector<GLushort> indices;
};

// Makes the programs and buffers in the context just made, or just restored: from
// what GL holds in memory, with its state as the program last set it.
void makeGLObjects();
// Whether the programs are linked, so that a frame can be drawn without waiting for
// the shader compiler.
bool programsLinked();

// The geometry placements are drawn with; replacing it draws those placed so far. It
// stays in GL until replaced or the context is lost: keptGeometry() changes then.
void keepGeometry(const std::vector<ShapeBatch>& batches);
unsigned keptGeometry();
// One placement of the geometry kept, where the modelview puts it now. Placements
// are drawn together, one instanced draw a batch, before anything else is drawn or
// any state they are drawn in changes, and at drawPlacements().
void placeGeometry();
void drawPlacements();

// Squares of the credits line, as x, y pairs in the drawing buffer's pixels, in one
// colour, unlit, over the whole depth range's middle.
void drawSquares(const std::vector<GLfloat>& corners, const GLfloat colour[4]);

// The colour last set (glColor*).
const GLfloat* currentColour();
