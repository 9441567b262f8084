// The built viewer, running on the test display, as the program tests drive it.
#pragma once

#include "support/pictures.h"
#include "support/process.h"
#include "screen/wait.h"
#include "screen/xclient.h"

#include <string>
#include <vector>

extern const std::string viewerProgram;

// The part of a window that lies on the screen, taken from the root window; empty
// when none of it does.
Image grabOnScreen(Display* dpy, Window win);

// The window manager's frame around a client window: its ancestor just below the
// root, or the window itself when nothing frames it.
Window frameOf(Display* dpy, Window win);

// The scale the display's desktop asks programs for, as KDE Plasma and GNOME set it:
// its Xft.dpi resource, merged with xrdb.
void setDesktopDpi(const std::string& value);

// One running viewer, closed the way a window manager would close it; env as launch
// takes it.
class Viewer {
public:
    explicit Viewer(const std::vector<std::string>& args = {},
                    const std::vector<std::string>& env = {});
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    // Sends WM_DELETE_WINDOW and returns the exit status.
    int close();
    bool running();
    // Presses a key, as often as asked.
    void press(KeySym sym, bool shift = false, int times = 1);
    Image shot();
    // Screenshots until one satisfies the predicate or the time is up; returns the
    // last one. Frames take their time on a software renderer, more so under the
    // sanitizers, and most under qemu on a busy machine (a frame of 7x7x7 markers
    // then takes seconds), so tests wait for a picture instead of sleeping a fixed
    // time, and the deadline only bounds a failure.
    template <typename Pred> Image waitFor(Pred ok, int timeoutMs = busyMachineDeadlineMs)
    {
        Image img = shot();
        waitUntil([&] { return ok(img = shot()); }, timeoutMs);
        return img;
    }

    Display* dpy;
    Launched proc;
    Window win = 0;

private:
    bool ended = false;
};
