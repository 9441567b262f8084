// A drag of the primary button turns the lattice: its near side follows the pointer.
#pragma once

// GLUT's mouse and motion callbacks; positions in the window's pixels, which are the
// screen's (device) pixels, as GLUT gives them.
void mouse(int button, int state, int x, int y);
void motion(int x, int y);

// The turn of one move, without the redisplay request: whether it turned the lattice.
bool applyMotion(int x, int y);

// Degrees the lattice turns for a drag of one of the viewer's own pixels: half a turn
// across the window's width, 9/32, exact in binary, so 32 pixels turn it 9 degrees.
extern const double degreesPerPixel;
// A press that moves no further than this many of the viewer's pixels from where it
// went down turns nothing: a click, or a tap that wobbles.
extern const double dragSlop;
