// Waits for a window with the given title to show a drawn, settled picture, writes
// it as a PNG and closes the window as a window manager would.
// usage: xshot TITLE OUT.png
// Built without the tests; they share its X and picture helpers (tools/screen).
#include "screen/image.h"
#include "screen/wait.h"
#include "screen/xclient.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TITLE OUT.png\n", argv[0]);
        return 2;
    }
    Display* dpy = openDisplay();
    if (!dpy) {
        std::fprintf(stderr, "xshot: no X display\n");
        return 1;
    }
    const Window win = waitForWindow(dpy, argv[1], 30000);
    if (!win) {
        std::fprintf(stderr, "xshot: no window titled %s\n", argv[1]);
        return 1;
    }
    // Drawn: the white background with the lattice on it, where an undrawn window
    // shows whatever was on the screen. Settled: two such grabs a moment apart agree,
    // the credits line left out, since its colour moves on every frame after the
    // thousandth.
    auto drawn = [](const Image& img) {
        return img.width > 0 && classify(img.at(0, 0)) == Hue::White &&
               countHue(img, Hue::Grey) > 0;
    };
    Image last;
    const bool settled = waitUntil(
        [&] {
            const Geometry g = windowGeometry(dpy, win);
            Image now = grabWindow(dpy, win, g.width, g.height);
            const bool same = drawn(now) && !latticeMoved(last, now);
            last = std::move(now);
            return same;
        },
        30000, 200);
    if (!settled) {
        std::fprintf(stderr, "xshot: the window never showed a settled, drawn picture\n");
        sendDeleteWindow(dpy, win);
        XCloseDisplay(dpy);
        return 1;
    }
    const bool written = writePng(last, argv[2]);
    sendDeleteWindow(dpy, win);
    XCloseDisplay(dpy);
    if (!written) {
        std::fprintf(stderr, "xshot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
