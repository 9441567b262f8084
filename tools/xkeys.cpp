// Types keys into the window whose title starts with TITLE through XTEST, as a
// keyboard in the X server's own layout would: each character on the key, and at
// the level (Shift or not), where that layout has it. KEYS are written as in
// tests/golden/references.txt: characters, and special keys in angle brackets by the
// names a browser gives them (<ArrowLeft>, <PageUp>, <Home>), or by X's own keysym
// names (<udiaeresis>).
// usage: xkeys TITLE KEYS
#include "screen/xclient.h"

#include <X11/XKBlib.h>
#include <cstdio>
#include <string>

// Presses the key that gives sym in the current layout, with Shift where it needs it.
static bool typeKeysym(Display* dpy, KeySym sym)
{
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    if (!code)
        return false;
    const bool shift = XkbKeycodeToKeysym(dpy, code, 0, 0) != sym;
    pressKey(dpy, sym, shift);
    return true;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TITLE KEYS\n", argv[0]);
        return 2;
    }
    Display* dpy = openDisplay();
    const Window win = dpy ? waitForWindowTitled(dpy, argv[1], 30000) : 0;
    if (!win) {
        std::fprintf(stderr, "xkeys: no window titled %s...\n", argv[1]);
        return 1;
    }
    XSetInputFocus(dpy, win, RevertToPointerRoot, CurrentTime);
    const std::string keys = argv[2];
    for (std::size_t i = 0; i < keys.size(); i++) {
        // Latin-1 characters are their own keysyms.
        KeySym sym = static_cast<unsigned char>(keys[i]);
        if (keys[i] == '<' && keys.find('>', i) != std::string::npos) {
            std::string name = keys.substr(i + 1, keys.find('>', i) - i - 1);
            // A browser's names for keys X names otherwise.
            if (name.rfind("Arrow", 0) == 0)
                name = name.substr(5);
            name = name == "PageUp" ? "Prior" : name == "PageDown" ? "Next" : name;
            sym = XStringToKeysym(name.c_str());
            i = keys.find('>', i);
        }
        if (sym == NoSymbol || !typeKeysym(dpy, sym)) {
            std::fprintf(stderr, "xkeys: no key for %s in this layout\n", keys.substr(i).c_str());
            XCloseDisplay(dpy);
            return 1;
        }
    }
    XCloseDisplay(dpy);
    return 0;
}
