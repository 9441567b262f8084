// An in-process GLUT window set up as the viewer sets up its own, for tests that
// draw with the real library and read the pixels back.
#pragma once

#include "image.h"

// Creates the window once per process (on the first call), then makes sure it has
// the given client size and that resize has run for it.
void openTestWindow(int width = 640, int height = 480);

// Lets freeglut handle pending window-system events.
void pumpEvents();

// The front buffer after display() swapped, or the back buffer before a swap.
Image readFront();
Image readBack();

// Window depth value at a pixel (rows from the top) of the given buffer.
float readDepth(int x, int y);

// Window depth of a point at eye-space z under the perspective frustum near 2, far 100.
double windowDepth(double zEye);

int stackDepth(unsigned pname);
