// Frames in a page (frame.cpp), the one owner of whether the page can draw: the others
// tell it what changed, and it asks for frames accordingly.
#pragma once

// The context lost, or restored with its programs made anew (context.cpp).
void setContextLost(bool lost);
// The page's pause: frames only for what a key or a change asks (pause.cpp).
void setMotionPaused(bool paused);
bool motionPaused();
// A call failed part way (fault.cpp): the next frame is asked for, drawn from scratch.
void frameFailed();
// Calls then() once, as the next frame drawn ends, before the browser shows it.
void afterNextFrame(void (*then)());
