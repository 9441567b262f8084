// gtest first: Xlib's None and Bool macros would break its headers.
#include <gtest/gtest.h>

#include "support/drags.h"

#include "support/pinned.h"
#include "support/viewer.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

// One drag and the key presses it must equal. Only the net movement counts: the path out of the
// window ends 32 pixels left of its start at the same height, so it equals nine Right presses.
// Empty keys mean the drag must turn nothing.
struct DragCase {
    const char* name;
    std::vector<Point> path; // in the viewer's own pixels, from the client area's corner
    unsigned button;
    std::vector<std::pair<KeySym, int>> keys; // presses that turn the lattice as far
};

// 32 of the viewer's pixels are 9 presses of an arrow key.
const DragCase dragCases[] = {
    {"right", {{300, 240}, {316, 240}, {332, 240}}, 1, {{XK_Left, 9}}},
    {"down", {{300, 200}, {300, 216}, {300, 232}}, 1, {{XK_Up, 9}}},
    {"out of the window and back",
     {{600, 240}, {700, 240}, {700, 560}, {568, 240}},
     1,
     {{XK_Right, 9}}},
    {"a click", {{300, 240}}, 1, {}},
    {"a tap that wobbles", {{300, 240}, {304, 243}, {302, 245}}, 1, {}},
    {"the right button", {{300, 240}, {364, 272}}, 3, {}},
};

} // namespace

void expectDragsTurnAsTheArrowKeysDo(double scale, const char* desktop)
{
    // Declared before the viewer so that they are destroyed after it: their files must exist as
    // long as it runs.
    PinnedClock clock;
    FrameCount frames;
    Viewer v({}, pinnedAndCounted(clock, frames));
    ASSERT_NE(v.win, 0u);
    const Image home = settledPicture(v.dpy, v.win, frames);
    ASSERT_TRUE(showsLattice(home));
    for (const DragCase& c : dragCases) {
        SCOPED_TRACE(c.name);
        v.press(XK_Home);
        for (const auto& [sym, times] : c.keys)
            v.press(sym, false, times);
        const Image pressed = settledPicture(v.dpy, v.win, frames);
        // Without this, keys and drag that both did nothing would match and pass.
        if (!c.keys.empty()) {
            EXPECT_GT(differingPixels(home, pressed), 1000) << "the keys turned nothing";
        }

        // The drag has to start from the same view as the presses did.
        v.press(XK_Home);
        const Geometry g = windowGeometry(v.dpy, v.win);
        std::vector<Point> onScreen;
        // Path points become root window coordinates: at scale 2, x from 300 to 332 covers 64
        // screen pixels, starting 600 right of the window's left edge.
        for (const Point& p : c.path)
            onScreen.push_back({g.x + static_cast<int>(std::lround(p.x * scale)),
                                g.y + static_cast<int>(std::lround(p.y * scale))});
        dragPointer(v.dpy, onScreen, c.button);
        const Image dragged = settledPicture(v.dpy, v.win, frames);
        // The name becomes part of a file name, hence no spaces.
        std::string name = std::string("drag-") + desktop + "-" + c.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '-';
        EXPECT_TRUE(picturesMatch(pressed, dragged, name));
    }
    EXPECT_EQ(v.close(), 0) << "the viewer said:\n" << readFile(v.proc.stderrPath);
}
