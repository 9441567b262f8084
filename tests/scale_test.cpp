// The viewer on a desktop that asks programs to scale themselves, as KDE Plasma and
// GNOME do on X11 and through Xwayland: the Xft.dpi resource of the root window, merged
// here with xrdb. The window opens that much larger, and draws the reference picture of
// that scale byte for byte; a bad value is no scale at all.
// gtest first: Xlib's None and Bool macros would break its headers.
#include <gtest/gtest.h>

#include "support/drags.h"
#include "support/viewer.h"

#include <string>

namespace {

// The picture of a case once drawn whole: the lattice and the credits line.
Image drawn(Viewer& v, double scale)
{
    return v.waitFor([&](const Image& img) {
        return showsLattice(img) &&
               countColour(img, {255, 0, 0}, creditsBox(img.width, img.height, scale)) > 0;
    });
}

TEST(Scale, TheWindowAndItsPictureFollowTheDesktopsDpi)
{
    struct Case {
        const char* dpi;
        int width, height;
        const char* picture; // the reference it draws, with the clock pinned at its time
    };
    const Case cases[] = {
        {"96", 640, 480, "screenshot"},     {"144", 960, 720, "screenshot-1.5x"},
        {"192", 1280, 960, "screenshot-2x"}, {"nonsense", 640, 480, "screenshot"},
        {"0", 640, 480, "screenshot"},      {"-192", 640, 480, "screenshot"},
        {"nan", 640, 480, "screenshot"},    {"inf", 640, 480, "screenshot"},
        {"960", 2560, 1920, nullptr}, // at most 4, what any GL can draw
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Xft.dpi ") + c.dpi);
        setDesktopDpi(c.dpi);
        const Reference* shown = c.picture ? &reference(c.picture) : nullptr;
        Viewer v({}, {"LD_PRELOAD=" FIXED_CLOCK,
                      "QUARNELLE_FIXED_MS=" + std::to_string(shown ? shown->ms : 0)});
        ASSERT_NE(v.win, 0u);
        const Geometry g = windowGeometry(v.dpy, v.win);
        EXPECT_EQ(g.x, 40);
        EXPECT_EQ(g.y, 40);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        if (shown) {
            const Image start = drawn(v, shown->scale);
            EXPECT_TRUE(matchesReference(start, shown->name));
            // A key acts, and Home brings the picture back, pixel for pixel.
            v.press(XK_2);
            const auto moved = [&](const Image& img) { return latticeMoved(start, img, shown->scale); };
            EXPECT_TRUE(moved(v.waitFor(moved))) << "after 2";
            v.press(XK_Home);
            const auto back = [&](const Image& img) { return img.rgb == start.rgb; };
            EXPECT_TRUE(back(v.waitFor(back))) << "after Home";
        }
        EXPECT_EQ(v.close(), 0);
    }
}

// A drag is counted in the viewer's own pixels: at 200% the hand moves as far across
// the same picture, twice the screen's pixels, for the same turn.
TEST(Scale, ADragTurnsAsFarAtTwiceTheScale)
{
    setDesktopDpi("192");
    expectDragsTurnAsTheArrowKeysDo(2, "scale-2");
}

} // namespace
