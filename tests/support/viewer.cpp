#include "support/viewer.h"

#include <csignal>
#include <cstdio>
#include <sys/wait.h>

const std::string viewerProgram = QUARNELLE_BINARY;

Viewer::Viewer(const std::vector<std::string>& args)
    : dpy(openDisplay()), proc(launch(viewerProgram, args))
{
    if (dpy)
        win = waitForWindow(dpy, "Quarnelle", 30000);
    if (!win)
        std::fprintf(stderr, "viewer: no window titled Quarnelle; the viewer said:\n%s\n",
                     readFile(proc.stderrPath).c_str());
    if (win) {
        XSetInputFocus(dpy, win, RevertToPointerRoot, CurrentTime);
        XSync(dpy, False);
    }
}

Viewer::~Viewer()
{
    if (proc.pid > 0 && !ended)
        waitForExit(proc.pid, 0);
    std::remove(proc.stderrPath.c_str());
    if (dpy)
        XCloseDisplay(dpy);
}

int Viewer::close()
{
    ended = true;
    sendDeleteWindow(dpy, win);
    return waitForExit(proc.pid, 30000);
}

bool Viewer::running()
{
    // Looks without reaping, so that close() can still collect the exit status.
    siginfo_t info{};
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
    const Geometry g = windowGeometry(dpy, win);
    return grabWindow(dpy, win, g.width, g.height);
}
