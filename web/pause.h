// The page's own pause of what moves by itself (pause.cpp).
#pragma once

// The spin's clock from now on: GLUT's, less the time spent paused.
void startMotion();
// Paused with the spin's clock held at spinAt, or going on from where it stood.
void holdMotion(bool paused, int spinAt);
