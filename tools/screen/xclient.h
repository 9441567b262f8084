// Talking to the X server as a user's desktop would: find windows, send keys and
// close requests, grab what is on screen.
#pragma once

#include "screen/image.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <string>
#include <vector>

// A connection to the display whose requests fail quietly instead of ending the
// process: the windows watched here belong to programs that may exit at any moment,
// and every query below then just comes back empty.
Display* openDisplay();

Image grabWindow(Display* dpy, Window win, int width, int height);
// An area of a window or of the screen, read back from the server.
Image grab(Display* dpy, Drawable from, int x, int y, int width, int height);

// The first viewable window with this title, a top-level one or one that a window
// manager has framed, or 0 when none appears in time.
Window waitForWindow(Display* dpy, const std::string& title, int timeoutMs = 10000);
// The same for a window whose title starts with the given text, as a browser's does.
Window waitForWindowTitled(Display* dpy, const std::string& start, int timeoutMs = 10000);

struct Geometry {
    int x, y, width, height; // client area, in root coordinates
};
Geometry windowGeometry(Display* dpy, Window win);
std::string windowTitle(Display* dpy, Window win);

// A key press and release through XTEST, as a keyboard would make it.
void pressKey(Display* dpy, KeySym sym, bool shift = false);

// A drag through XTEST, as a mouse makes it, in root coordinates: the pointer moved to
// the first point, the button pressed there, moved through the others, and released
// at the last.
struct Point {
    int x, y;
};
void dragPointer(Display* dpy, const std::vector<Point>& path, unsigned button = 1);

// What a window manager sends when the user closes the window.
void sendDeleteWindow(Display* dpy, Window win);
