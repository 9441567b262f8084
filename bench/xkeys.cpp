// Types characters into the window with the given title through XTEST, as a
// keyboard would: digits and letters, which is what the web benchmark needs.
// usage: xkeys TITLE CHARACTERS
#include "support/xclient.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TITLE CHARACTERS\n", argv[0]);
        return 2;
    }
    Display* dpy = openDisplay();
    const Window win = dpy ? waitForWindow(dpy, argv[1], 30000) : 0;
    if (!win) {
        std::fprintf(stderr, "xkeys: no window titled %s\n", argv[1]);
        return 1;
    }
    XSetInputFocus(dpy, win, RevertToPointerRoot, CurrentTime);
    for (const char* c = argv[2]; *c; c++)
        pressKey(dpy, XStringToKeysym(std::string(1, *c).c_str()));
    XCloseDisplay(dpy);
    return 0;
}
