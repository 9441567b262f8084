// An in-process GLUT window set up as the viewer sets up its own, for tests that
// draw with the real library and read the pixels back.
#pragma once

#include "screen/image.h"

#include <array>

// Creates the window once per process (on the first call), then waits until it has
// the given client size and runs resize for it.
void openTestWindow(int width = 640, int height = 480);

// What the window shows: the front buffer after display() swapped.
Image readFront();
// One frame of the viewer's display(), as the window shows it.
Image drawnFrame();

// Window depth value at a pixel (rows from the top) of the given buffer.
float readDepth(int x, int y);

// Window depth of a point at eye-space z under the projection GL holds now.
double windowDepth(double zEye);

// Both matrix stacks as GL holds them: their depths, the matrices on top, and which
// one is current. Drawing code must leave all of it as it found it.
struct MatrixState {
    int modelviewDepth, projectionDepth, mode;
    std::array<double, 16> modelview, projection;
    bool operator==(const MatrixState& o) const
    {
        return modelviewDepth == o.modelviewDepth && projectionDepth == o.projectionDepth &&
               mode == o.mode && modelview == o.modelview && projection == o.projection;
    }
};
MatrixState matrixState();
