// The window's identity on X11: WM_CLASS (name quarnelle, class Quarnelle) and
// _NET_WM_ICON, the project's icon at 16, 32, 48 and 64 pixels, which freeglut 3.4 sets
// neither of. The icons are compiled in, made at build time from data/quarnelle.svg.
// Limits: set just after freeglut asks X to map the window, not before it as ICCCM would
// have it; a window manager reads them as it manages the window, after that request.
// Depends on: Xlib and GLX (the current context's window); the build's icon_pixels.h.
#include "identity.h"

#include "icon_pixels.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <iterator>

void identifyWindow()
{
    Display* dpy = glXGetCurrentDisplay();
    const Window win = glXGetCurrentDrawable();
    if (!dpy || !win)
        return;
    char name[] = "quarnelle";
    char className[] = "Quarnelle";
    XClassHint hint{name, className};
    XSetClassHint(dpy, win, &hint);
    XChangeProperty(dpy, win, XInternAtom(dpy, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(quarnelleIcons),
                    static_cast<int>(std::size(quarnelleIcons)));
    XFlush(dpy);
}
