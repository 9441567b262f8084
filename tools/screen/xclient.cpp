/*
 * Finds windows by walking the tree down from the root, reads their pixels and geometry, and feeds
 * them input. Lookups poll until a title matches, and the window id they return goes into the
 * other calls. That window may vanish between two calls, so queries report failure as an empty or
 * zero result, which relies on the error handler openDisplay installs. Synthetic input goes
 * through XTEST to the server, while a close request is an event sent to the window's own client.
 */
#include "screen/xclient.h"

#include "screen/wait.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>

Display* openDisplay()
{
    // Xlib's default handler exits the process on a protocol error. The handler is process-wide,
    // so it covers every connection, but not the loss of a connection, which Xlib handles
    // separately.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    return XOpenDisplay(nullptr);
}

Image grab(Display* dpy, Drawable from, int x, int y, int width, int height)
{
    XImage* xi = XGetImage(dpy, from, x, y, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // Null when the server refuses the request, for example for a window no longer viewable;
    // callers see a width of 0.
    if (!xi)
        return {};
    Image img;
    img.width = xi->width;
    img.height = xi->height;
    img.rgb.resize(static_cast<std::size_t>(img.width) * img.height * 3);
    std::size_t i = 0;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            // The shifts need a visual with 8-bit red, green and blue from the top down: 0x336699
            // under masks 0xff0000, 0xff00 and 0xff gives 51, 102, 153.
            const unsigned long p = XGetPixel(xi, x, y);
            img.rgb[i++] = static_cast<std::uint8_t>((p & xi->red_mask) >> 16);
            img.rgb[i++] = static_cast<std::uint8_t>((p & xi->green_mask) >> 8);
            img.rgb[i++] = static_cast<std::uint8_t>(p & xi->blue_mask);
        }
    XDestroyImage(xi);
    return img;
}

Image grabWindow(Display* dpy, Window win, int width, int height)
{
    return grab(dpy, win, 0, 0, width, height);
}

std::string windowTitle(Display* dpy, Window win)
{
    // A title beyond Latin-1 (a browser's, with its dash) is in _NET_WM_NAME alone.
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length counts 32-bit units, so at most 4096 bytes of title are read.
    if (XGetWindowProperty(dpy, win, XInternAtom(dpy, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(dpy, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        if (!title.empty())
            return title;
    }
    char* name = nullptr;
    if (XFetchName(dpy, win, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// A viewable window with the title at or below win: a window manager puts each
// client window into a frame of its own.
static Window findWindow(Display* dpy, Window win, const std::string& title, int depth,
                         bool prefix = false)
{
    XWindowAttributes a;
    // A window is tested before its children, and the walk stops at the first match. With prefix
    // set, rfind from position 0 matches only at the start.
    if (XGetWindowAttributes(dpy, win, &a) && a.map_state == IsViewable &&
        (prefix ? windowTitle(dpy, win).rfind(title, 0) == 0 : windowTitle(dpy, win) == title))
        return win;
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (depth > 0 && XQueryTree(dpy, win, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n && !found; i++)
            found = findWindow(dpy, children[i], title, depth - 1, prefix);
        XFree(children);
    }
    return found;
}

Window waitForWindow(Display* dpy, const std::string& title, int timeoutMs)
{
    Window found = 0;
    // A depth of 3 reaches three levels below the root. The lambda stores each result, so found
    // holds the last search's.
    waitUntil([&] { return (found = findWindow(dpy, DefaultRootWindow(dpy), title, 3)) != 0; },
              timeoutMs);
    return found;
}

Window waitForWindowTitled(Display* dpy, const std::string& start, int timeoutMs)
{
    Window found = 0;
    waitUntil(
        [&] { return (found = findWindow(dpy, DefaultRootWindow(dpy), start, 3, true)) != 0; },
        timeoutMs);
    return found;
}

Geometry windowGeometry(Display* dpy, Window win)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, win, &a))
        return {0, 0, 0, 0};
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(dpy, win, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

void pressKey(Display* dpy, KeySym sym, bool shift)
{
    const KeyCode shiftCode = XKeysymToKeycode(dpy, XK_Shift_L);
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    if (shift)
        XTestFakeKeyEvent(dpy, shiftCode, True, CurrentTime);
    // Shift goes down before the key and up after it; left down, it would alter later keys. The
    // server delivers these to whichever window has the focus.
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(dpy, shiftCode, False, CurrentTime);
    XSync(dpy, False);
}

void dragPointer(Display* dpy, const std::vector<Point>& path, unsigned button)
{
    if (path.empty())
        return;
    XTestFakeMotionEvent(dpy, -1, path.front().x, path.front().y, CurrentTime);
    XTestFakeButtonEvent(dpy, button, True, CurrentTime);
    // Starts again at the first point, so a path of one point is a click in place.
    for (const Point& p : path)
        XTestFakeMotionEvent(dpy, -1, p.x, p.y, CurrentTime);
    XTestFakeButtonEvent(dpy, button, False, CurrentTime);
    XSync(dpy, False);
}

void sendDeleteWindow(Display* dpy, Window win)
{
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = win;
    ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. Nothing here
    // waits for the window to close.
    XSendEvent(dpy, win, False, NoEventMask, &ev);
    XSync(dpy, False);
}
