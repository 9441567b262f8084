// What moves by itself in the page, and the page's own pause of it (pause.cpp).
#pragma once

extern int motionPaused; // 1 while the page holds the motion

// The spin's clock from now on: GLUT's, less the time spent paused.
void startMotion();
// Each frame starts here. While paused, the credits colour starts it where it stood
// before the last frame drawn before the pause, so that it steps to the same colour.
void beforeFrame();
