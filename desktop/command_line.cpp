/*
 * Scans the arguments from left to right and returns one of two fixed texts, printing nothing
 * itself; main passes the text to tellUser and exits before a window opens.
 */
#include "command_line.h"

#include "glut_options.h"

#include <cstring>

// QUARNELLE_VERSION must expand to a string literal, as it is joined to its neighbours at compile
// time.
static const char* const versionText = "quarnelle " QUARNELLE_VERSION "\n";

static const char* const helpText =
    "Usage: quarnelle [GLUT options]\n"
    "A spinning cubic lattice of lit spheres with axis arrows.\n"
    "\n"
    "The options are freeglut's (X11):\n"
    "  -display NAME        the X display to use instead of $DISPLAY\n"
    "  -geometry WxH+X+Y    the window's size and place, in the screen's pixels\n"
    "  -iconic              start minimised\n"
    "  -direct, -indirect   insist on direct or on indirect rendering\n"
    "  -gldebug             check for OpenGL errors after each frame\n"
    "  -sync                make X calls synchronous\n"
    "  --help               show this and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "Keys: 1 and 2 fewer or more spheres, - and + smaller or larger, z and x closer or\n"
    "further apart, a and s shorter or longer arrows, the arrow keys turn and tilt,\n"
    "Page Up wire frames, Page Down solid, Home back to the start. A drag with the main\n"
    "mouse button turns the lattice by hand. Close the window to quit.\n"
    "\n"
    "More in the manual: man quarnelle\n";

// The text is static, so the caller must not free it.
const char* ownOptionAnswer(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // With "-display --help", i goes from 1 to 3 and the result is null; a value missing at
        // the end just ends the loop.
        if (takesValue(argv[i]))
            ++i; // a value, never an option
        else if (std::strcmp(argv[i], "--help") == 0)
            return helpText;
        else if (std::strcmp(argv[i], "--version") == 0)
            return versionText;
    }
    return nullptr;
}
