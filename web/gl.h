// The GL this folder supplies over WebGL 2 (gl.cpp): what the rest of the folder asks
// of it beyond the GL calls of the shared code.
#pragma once

#include <GL/gl.h>
#include <string>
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

// out = m v, for a column-major 4 by 4 matrix, in double precision.
void transform(const GLfloat m[16], const double v[4], double out[4]);

// Device pixels to the program's pixels; a length in the program's pixels on the
// nearest device pixel.
void setDeviceScale(double scale);
GLfloat toDevicePixels(double length);

// Makes the programs and buffers in the context just made, or just restored: from
// what GL holds in memory, with its state as the program last set it.
void makeGLObjects();
// Whether the programs are linked yet, or were rejected (the driver's log says why):
// asked once a frame until they are linked, since asking sooner would wait for the
// shader compiler.
enum class Programs { Linking, Linked, Rejected };
Programs linkPrograms(std::string& log);

// The geometry placements are drawn with; replacing it draws those placed so far. It
// stays in GL until replaced, and a lost context is given it again once restored.
// Whether it is kept, whole: not before the first, nor after a fault.
void keepGeometry(const std::vector<ShapeBatch>& batches);
bool geometryKept();
// One placement of the geometry kept, where the modelview puts it now. Placements wait
// to be drawn together, one instanced draw a batch: flushPlacements() draws them, as
// any GL call does that draws something else or changes the state they are drawn in.
void placeGeometry();
void flushPlacements();

// The colour last set (glColor*).
const GLfloat* currentColour();

// The end of a frame; whether the GPU has finished the last frame ended, so that no
// second frame waits behind it.
void endFrame();
bool lastFrameFinished();

// After a call that threw part way (fault.cpp): GL as a frame starts, nothing pending,
// no geometry kept, and WebGL's state sent again.
void resetAfterFault();
