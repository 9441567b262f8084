// The screen's pixel density in a page (density.cpp).
#pragma once

// Sizes the canvas's drawing buffer for the screen, before its context is made, so that
// the browser allocates it once.
void sizeForScreen(const char* canvas);
// From now on the buffer follows the screen, and the shell hears its window at the
// buffer's scale.
void followDensity();
// The shell hears its window again, as after a fault (fault.cpp): the viewport and the
// projection set anew.
void resendWindowSize();
