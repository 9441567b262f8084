// The screen's pixel density in a page (density.cpp): glutReshapeFunc keeps the
// shell's callback; these start following the screen and give the text its scale.
#pragma once

// Sizes the canvas's buffer for the screen, from now on, and tells the shell its
// window's size.
void followDensity();
// Device pixels to the program's pixels.
double deviceScale();
