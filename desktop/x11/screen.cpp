// The screen's scale on X11, and on Wayland through Xwayland: the Xft.dpi resource of
// the root window's RESOURCE_MANAGER over 96, as GLFW and SDL read it; KDE Plasma and
// GNOME set it for programs that scale themselves. Read once, as the window opens, on
// the display the command line names (-display, as freeglut takes it) or $DISPLAY.
// Limits: a change of the setting while the viewer runs is not followed; XSETTINGS is
// not read (the desktops that publish Xft/DPI there merge Xft.dpi into the resources
// too).
// Depends on: Xlib and its resource manager; the shared DPI rules (src/dpi.h) and
// command line (src/glut_options.h).
#include "screen.h"

#include "dpi.h"
#include "glut_options.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

double learnScreenScale(int argc, char** argv)
{
    const char* name = optionValue(argc, argv, "-display");
    double scale = 1.0;
    if (Display* dpy = XOpenDisplay(name)) {
        if (const char* resources = XResourceManagerString(dpy)) {
            XrmInitialize();
            const XrmDatabase db = XrmGetStringDatabase(resources);
            char* type = nullptr;
            XrmValue value{};
            if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
                scale = scaleOfDpiText(value.addr);
            XrmDestroyDatabase(db);
        }
        XCloseDisplay(dpy);
    }
    setScreenScale(scale);
    return scale;
}

void followScreenScale() {}
