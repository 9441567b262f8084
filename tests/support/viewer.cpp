/*
 * Runs the built viewer on an X display for the length of a Viewer object. The constructor
 * launches it, waits for its window and gives that the input focus; press and shot then work on
 * the window. The end comes either through close, which asks the window to close and collects the
 * status, or through the destructor, which kills what is still running.
 */
#include "support/viewer.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <sys/wait.h>

const std::string viewerProgram = QUARNELLE_BINARY;

Image grabOnScreen(Display* dpy, Window win)
{
    const Geometry g = windowGeometry(dpy, win);
    // Cuts the window to the screen, since pixels outside the root window cannot be fetched: a
    // window 100 wide at x = -10 gives columns 0 to 89.
    const int x0 = std::max(g.x, 0), y0 = std::max(g.y, 0);
    const int x1 = std::min(g.x + g.width, DisplayWidth(dpy, DefaultScreen(dpy)));
    const int y1 = std::min(g.y + g.height, DisplayHeight(dpy, DefaultScreen(dpy)));
    if (x1 <= x0 || y1 <= y0)
        return {};
    return grab(dpy, DefaultRootWindow(dpy), x0, y0, x1 - x0, y1 - y0);
}

// Climbs from parent to parent until the next one up is the root, which finds the outermost window
// around win, or win itself if nothing encloses it.
Window frameOf(Display* dpy, Window win)
{
    Window root, parent = 0, *children = nullptr;
    unsigned n = 0;
    while (XQueryTree(dpy, win, &root, &parent, &children, &n)) {
        if (children)
            XFree(children);
        if (parent == root || !parent)
            return win;
        win = parent;
    }
    return win;
}

void setDesktopDpi(const std::string& value)
{
    const std::string command = "printf 'Xft.dpi: %s\\n' '" + value + "' | xrdb -merge";
    // ASSERT_EQ returns from the function on failure, which is why this one must be void.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

Viewer::Viewer(const std::vector<std::string>& args, const std::vector<std::string>& env)
    : dpy(openDisplay()), proc(launch(viewerProgram, args, env))
{
    if (dpy)
        win = waitForWindow(dpy, "Quarnelle", 30000);
    if (!win)
        std::fprintf(stderr, "viewer: no window titled Quarnelle; the viewer said:\n%s\n",
                     readFile(proc.stderrPath).c_str());
    if (win) {
        XSetInputFocus(dpy, win, RevertToPointerRoot, CurrentTime);
        // Waits until the server has handled the focus request, so that keys pressed next come
        // after it.
        XSync(dpy, False);
    }
}

Viewer::~Viewer()
{
    if (proc.pid > 0 && !ended)
        waitForExit(proc.pid, 0);
    // Comes after the wait, which reports from the file's writer no longer running.
    std::remove(proc.stderrPath.c_str());
    if (dpy)
        XCloseDisplay(dpy);
}

int Viewer::close()
{
    // Keeps the destructor from waiting on this pid again once it has been reaped.
    ended = true;
    sendDeleteWindow(dpy, win);
    return waitForExit(proc.pid, 30000);
}

bool Viewer::running()
{
    // Looks without reaping, so that close() can still collect the exit status.
    siginfo_t info{};
    // With WNOHANG, waitid also returns 0 when the child has not ended; si_pid then stays 0, which
    // tells the two apart.
    return !ended &&
           waitid(P_PID, static_cast<id_t>(proc.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

void Viewer::press(KeySym sym, bool shift, int times)
{
    for (int i = 0; i < times; i++)
        pressKey(dpy, sym, shift);
}

Image Viewer::shot()
{
    // The size is asked for at each shot, so a resized window is taken whole.
    const Geometry g = windowGeometry(dpy, win);
    return grabWindow(dpy, win, g.width, g.height);
}
