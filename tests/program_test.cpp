// The built viewer, started as a user would start it and driven through the X server.
// gtest first: Xlib's None and Bool macros would break its headers.
#include <gtest/gtest.h>

#include "support/process.h"
#include "support/xclient.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

const std::string program = QUARNELLE_BINARY;

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// One running viewer on the test display, closed the way a window manager would.
class Viewer {
public:
    explicit Viewer(const std::vector<std::string>& args = {})
        : dpy(XOpenDisplay(nullptr)), proc(launch(program, args))
    {
        if (dpy)
            win = waitForWindow(dpy, "Quarnelle");
        if (win) {
            XSetInputFocus(dpy, win, RevertToPointerRoot, CurrentTime);
            XSync(dpy, False);
        }
    }
    ~Viewer()
    {
        if (proc.pid > 0 && !closed)
            waitForExit(proc.pid, 0);
        std::remove(proc.stderrPath.c_str());
        if (dpy)
            XCloseDisplay(dpy);
    }
    int close()
    {
        closed = true;
        sendDeleteWindow(dpy, win);
        return waitForExit(proc.pid);
    }
    // Presses a key and waits for frames that show it.
    void press(KeySym sym, bool shift = false, int times = 1)
    {
        for (int i = 0; i < times; i++)
            pressKey(dpy, sym, shift);
        sleepMs(400);
    }
    Image shot()
    {
        const Geometry g = windowGeometry(dpy, win);
        return grabWindow(dpy, win, g.width, g.height);
    }

    Display* dpy;
    Launched proc;
    Window win = 0;
    bool closed = false;
};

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

    sleepMs(500);
    const Image img = v.shot();
    EXPECT_EQ(classify(img.at(5, 5)), Hue::White);
    EXPECT_GT(countHue(img, Hue::Grey), 20000);
    EXPECT_GT(countHue(img, Hue::Red), 200);
    EXPECT_GT(countHue(img, Hue::Green), 200);
    EXPECT_GT(countHue(img, Hue::Blue), 200);

    // The credits line, red in the first 1000 frames.
    EXPECT_GT(countColour(img, {255, 0, 0}, {390, 480 - 29, 615, 480 - 13}), 150);

    // The spheres keep turning without any input.
    sleepMs(300);
    EXPECT_NE(v.shot().rgb, img.rgb);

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

TEST(Program, WithoutADisplayGlutReportsItAndExitsOne)
{
    const Launched l = launch(program, {}, false);
    EXPECT_EQ(waitForExit(l.pid), 1);
    EXPECT_NE(readFile(l.stderrPath).find("failed to open display"), std::string::npos)
        << readFile(l.stderrPath);
    std::remove(l.stderrPath.c_str());
}

// Real key events through XTEST. The spheres spin, so pictures are compared by what
// spin leaves alone: where the grey spheres reach and how much they cover.
TEST(Program, KeysChangeThePictureAndHomeRestoresIt)
{
    Viewer v;
    ASSERT_NE(v.win, 0u);
    sleepMs(300);
    const Image start = v.shot();
    const Rect box0 = hueBox(start, Hue::Grey);
    const int grey0 = countHue(start, Hue::Grey);
    auto nearStart = [&](const Image& img, const char* what) {
        const Rect b = hueBox(img, Hue::Grey);
        EXPECT_NEAR(b.x0, box0.x0, 4) << what;
        EXPECT_NEAR(b.x1, box0.x1, 4) << what;
        EXPECT_NEAR(b.y0, box0.y0, 4) << what;
        EXPECT_NEAR(b.y1, box0.y1, 4) << what;
        EXPECT_NEAR(countHue(img, Hue::Grey), grey0, grey0 / 20) << what;
    };

    v.press(XK_2); // 7 along each edge
    const Rect bigger = hueBox(v.shot(), Hue::Grey);
    EXPECT_LT(bigger.x0, box0.x0 - 30);
    EXPECT_GT(bigger.x1, box0.x1 + 30);

    v.press(XK_Home);
    nearStart(v.shot(), "after Home");

    v.press(XK_exclam, true); // shifted 1: 3 along each edge
    const Rect smaller = hueBox(v.shot(), Hue::Grey);
    EXPECT_GT(smaller.x0, box0.x0 + 30);
    EXPECT_LT(smaller.x1, box0.x1 - 30);
    v.press(XK_Home);

    v.press(XK_Prior); // Page Up: wire spheres
    EXPECT_GT(sharpSteps(v.shot()), sharpSteps(start) * 13 / 10) << "wire mesh";
    v.press(XK_Next); // Page Down: solid again
    nearStart(v.shot(), "after Page Down");

    v.press(XK_x, false, 5); // spacing 4.2
    EXPECT_GT(hueBox(v.shot(), Hue::Grey).x1, box0.x1 + 10);
    v.press(XK_equal, false, 3); // radius 1.0
    EXPECT_GT(countHue(v.shot(), Hue::Grey), grey0 * 3 / 2);
    // Each arrow key turns the lattice, and its opposite turns it back.
    for (auto [there, back] : {std::pair{XK_Up, XK_Down}, {XK_Left, XK_Right}}) {
        const Image before = v.shot();
        v.press(there, false, 30);
        const Image turned = v.shot();
        v.press(back, false, 30);
        const Image after = v.shot();
        EXPECT_GT(std::abs(countHue(turned, Hue::Grey) - countHue(before, Hue::Grey)),
                  countHue(before, Hue::Grey) / 20);
        EXPECT_NEAR(countHue(after, Hue::Grey), countHue(before, Hue::Grey),
                    countHue(before, Hue::Grey) / 50);
        EXPECT_EQ(hueBox(after, Hue::Grey).y0, hueBox(before, Hue::Grey).y0);
    }
    v.press(XK_Home);
    nearStart(v.shot(), "after Home");

    EXPECT_EQ(v.close(), 0);
}

} // namespace
