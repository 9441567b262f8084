// The built viewer, started as a user would start it and driven through the X server.
// gtest first: Xlib's None and Bool macros would break its headers.
#include <gtest/gtest.h>

#include "support/drags.h"
#include "support/viewer.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

TEST(Program, OpensItsWindowShowingTheLatticeAndExitsZeroWhenClosed)
{
    Viewer v;
    ASSERT_NE(v.dpy, nullptr) << "no X display";
    ASSERT_NE(v.win, 0u) << "no window titled Quarnelle";

    const Geometry g = windowGeometry(v.dpy, v.win);
    EXPECT_EQ(g.x, 40);
    EXPECT_EQ(g.y, 40);
    EXPECT_EQ(g.width, 640);
    EXPECT_EQ(g.height, 480);

    const Image img = v.waitFor(
        [](const Image& img) { return classify(img.at(5, 5)) == Hue::White && showsLattice(img); });
    const Image scene = withoutCredits(img);
    EXPECT_EQ(classify(scene.at(5, 5)), Hue::White);
    EXPECT_TRUE(showsLattice(scene));
    EXPECT_GT(countHue(scene, Hue::Red), 200);
    EXPECT_GT(countHue(scene, Hue::Green), 200);
    EXPECT_GT(countHue(scene, Hue::Blue), 200);

    // The credits line, red in the first 1000 frames.
    EXPECT_GT(countColour(img, {255, 0, 0}, creditsBox(640, 480)), 150);

    // The spheres keep turning without any input; the credits colour could change too.
    auto turned = [&](const Image& now) { return latticeMoved(img, now); };
    EXPECT_TRUE(turned(v.waitFor(turned)));

    EXPECT_EQ(v.close(), 0);
}

TEST(Program, GeometryOptionOverridesSizeAndPosition)
{
    Viewer v({"-geometry", "320x200+100+50"});
    ASSERT_NE(v.win, 0u);
    const Geometry g = windowGeometry(v.dpy, v.win);
    EXPECT_EQ(g.x, 100);
    EXPECT_EQ(g.y, 50);
    EXPECT_EQ(g.width, 320);
    EXPECT_EQ(g.height, 200);
    EXPECT_EQ(v.close(), 0);
}

// Real key events through XTEST. The spheres spin, so pictures are compared by what
// spin leaves alone: where the grey spheres reach and how much they cover.
TEST(Program, KeysChangeThePictureAndHomeRestoresIt)
{
    Viewer v;
    ASSERT_NE(v.win, 0u);
    const Image start = v.waitFor(showsLattice);
    const Rect box0 = hueBox(start, Hue::Grey);
    const int grey0 = countHue(start, Hue::Grey);
    auto nearStart = [&](const Image& img) {
        const Rect b = hueBox(img, Hue::Grey);
        return std::abs(b.x0 - box0.x0) <= 4 && std::abs(b.x1 - box0.x1) <= 4 &&
               std::abs(b.y0 - box0.y0) <= 4 && std::abs(b.y1 - box0.y1) <= 4 &&
               std::abs(countHue(img, Hue::Grey) - grey0) <= grey0 / 20;
    };
    auto wider = [&](int by) {
        return [&, by](const Image& img) {
            const Rect b = hueBox(img, Hue::Grey);
            return b.x0 < box0.x0 - by && b.x1 > box0.x1 + by;
        };
    };

    v.press(XK_2); // 7 along each edge
    EXPECT_TRUE(wider(30)(v.waitFor(wider(30))));
    v.press(XK_Home);
    EXPECT_TRUE(nearStart(v.waitFor(nearStart))) << "after Home";

    v.press(XK_exclam, true); // shifted 1: 3 along each edge
    auto narrower = [&](const Image& img) {
        const Rect b = hueBox(img, Hue::Grey);
        return b.x0 > box0.x0 + 30 && b.x1 < box0.x1 - 30;
    };
    EXPECT_TRUE(narrower(v.waitFor(narrower)));
    v.press(XK_Home);
    EXPECT_TRUE(nearStart(v.waitFor(nearStart))) << "after Home";

    v.press(XK_x, false, 5); // spacing 4.2
    EXPECT_TRUE(wider(10)(v.waitFor(wider(10))));
    v.press(XK_equal, false, 3); // radius 1.0
    auto larger = [&](const Image& img) { return countHue(img, Hue::Grey) > grey0 * 3 / 2; };
    EXPECT_TRUE(larger(v.waitFor(larger)));

    // Each press is its own round trip, so the viewer may draw between them: a larger
    // picture may still be at radius 0.9. Keys act in order, so once Page Up's wire
    // spheres show, every key before it has acted.
    // The credits' glyphs have sharp edges too, in some of their colours.
    const int solidSteps = sharpSteps(withoutCredits(start));
    auto wire = [&](const Image& img) { return sharpSteps(withoutCredits(img)) > solidSteps * 2; };
    v.press(XK_Prior); // Page Up: wire spheres
    EXPECT_TRUE(wire(v.waitFor(wire))) << "wire mesh";
    v.press(XK_Next); // Page Down: solid again
    auto solidAndLarger = [&](const Image& img) { return !wire(img) && larger(img); };
    const Image before = v.waitFor(solidAndLarger);
    EXPECT_TRUE(solidAndLarger(before)) << "after Page Down";

    // Each arrow key turns the lattice, and its opposite turns it back.
    const int grey1 = countHue(before, Hue::Grey);
    for (auto [there, back] : {std::pair{XK_Up, XK_Down}, {XK_Left, XK_Right}}) {
        v.press(there, false, 30);
        auto turned = [&](const Image& img) {
            return std::abs(countHue(img, Hue::Grey) - grey1) > grey1 / 20;
        };
        EXPECT_TRUE(turned(v.waitFor(turned)));
        v.press(back, false, 30);
        auto turnedBack = [&](const Image& img) {
            return std::abs(countHue(img, Hue::Grey) - grey1) <= grey1 / 50 &&
                   hueBox(img, Hue::Grey).y0 == hueBox(before, Hue::Grey).y0;
        };
        EXPECT_TRUE(turnedBack(v.waitFor(turnedBack)));
    }
    v.press(XK_Home);
    EXPECT_TRUE(nearStart(v.waitFor(nearStart))) << "after Home";

    EXPECT_EQ(v.close(), 0);
}

// What docks, task bars and Alt+Tab read to match the window to the menu entry: its
// class, the one the entry names, and the project's icon at four sizes, read back from
// the X server as xprop reads them.
TEST(Program, TheWindowTellsTheDesktopItsClassAndIcon)
{
    Viewer v;
    ASSERT_NE(v.win, 0u);
    XClassHint hint{};
    ASSERT_TRUE(waitUntil([&] { return XGetClassHint(v.dpy, v.win, &hint) != 0; })) << "no WM_CLASS";
    EXPECT_STREQ(hint.res_name, "quarnelle");
    EXPECT_STREQ(hint.res_class, "Quarnelle");
    const std::string entry = readFile(QUARNELLE_SOURCE_DIR "/data/quarnelle.desktop");
    EXPECT_NE(entry.find("\nStartupWMClass=" + std::string(hint.res_class) + "\n"), std::string::npos);
    XFree(hint.res_name);
    XFree(hint.res_class);

    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(v.dpy, v.win, XInternAtom(v.dpy, "_NET_WM_ICON", False), 0, 1 << 20, False,
                       XA_CARDINAL, &type, &format, &n, &after, &data);
    ASSERT_NE(data, nullptr) << "no _NET_WM_ICON";
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    std::vector<unsigned long> sizes;
    for (unsigned long at = 0; at + 2 <= n;) {
        const unsigned long w = items[at], h = items[at + 1];
        sizes.push_back(w);
        EXPECT_EQ(w, h);
        ASSERT_LE(at + 2 + w * h, n) << "an icon of " << w << " cut short";
        int opaque = 0, grey = 0, red = 0;
        for (unsigned long i = 0; i < w * h; i++) {
            // Xlib hands 32-bit items over in longs, sign-extended.
            const unsigned long p = items[at + 2 + i] & 0xffffffff;
            const unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            opaque += a == 255;
            grey += a == 255 && r == g && g == b && r > 60;
            red += a == 255 && r > 150 && g < 90 && b < 90;
        }
        // A lit grey sphere with a red arrow, on a clear ground.
        EXPECT_GT(opaque, static_cast<int>(w * h / 5)) << w;
        EXPECT_LT(opaque, static_cast<int>(w * h)) << w;
        EXPECT_GT(grey, 0) << w;
        EXPECT_GT(red, 0) << w;
        at += 2 + w * h;
    }
    EXPECT_EQ(sizes, (std::vector<unsigned long>{16, 32, 48, 64}));
    XFree(data);
    EXPECT_EQ(v.close(), 0);
}

// Answered before GLUT starts, so without a display too: the words on standard output,
// status 0, and no window.
TEST(Program, HelpAndVersionAnswerWithoutADisplay)
{
    for (const auto& [option, start] : {std::pair{"--version", "quarnelle " QUARNELLE_VERSION "\n"},
                                        {"--help", "Usage: quarnelle [GLUT options]\n"}}) {
        SCOPED_TRACE(option);
        const std::string out = "/tmp/quarnelle-answer-" + std::to_string(getpid());
        const char* emulator = std::getenv("QUARNELLE_EMULATOR");
        const std::string command = std::string("env -u DISPLAY ") + (emulator ? emulator : "") +
                                    " " + viewerProgram + " " + option + " >" + out;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const std::string said = readFile(out);
        EXPECT_EQ(said.rfind(start, 0), 0u) << said;
        if (std::string(option) == "--version") {
            EXPECT_EQ(said, start);
        }
        std::remove(out.c_str());
    }
}

// Real pointer events through XTEST, with no window manager in between.
TEST(Program, ADragTurnsTheLatticeAsTheArrowKeysDo)
{
    expectDragsTurnAsTheArrowKeysDo(1, "bare-x");
}

} // namespace
