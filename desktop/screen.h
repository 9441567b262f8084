// The screen's scale on the desktop: learned as the window opens, from the desktop's
// own setting (desktop/x11/screen.cpp, desktop/windows/screen.cpp), and kept here
// (desktop/screen_scale.cpp), where screenScale() gives it.
#pragma once

// The scale the desktop asks programs for, before the window opens: from the command
// line, the display it names.
double learnScreenScale(int argc, char** argv);
// Once the window is open: the scale of the screen it is on, from then on.
void followScreenScale();
// The scale kept, as learned (and as a test sets it).
void setScreenScale(double scale);
