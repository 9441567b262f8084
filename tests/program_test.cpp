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

} // namespace
