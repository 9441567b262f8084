// What moves by itself in the page, and the page's own pause of it (motion.cpp).
#pragma once

extern int motionPaused; // 1 while the page holds the motion

// From now on the spin's clock reads `clock`, held there if paused.
void startMotion(int clock, bool paused);
int motionClock(); // the spin's clock, as the scene reads it
void pauseMotion(bool pause);

// Each frame starts here. While paused, the credits colour starts it where it stood
// before the last frame drawn before the pause, so that it steps to the same colour.
void beforeFrame();
