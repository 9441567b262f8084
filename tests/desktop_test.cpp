// The viewer on real desktops: under a window manager (openbox on the tests' Xvfb)
// and under a Wayland compositor (weston, through Xwayland).
// gtest first: Xlib's None and Bool macros would break its headers.
#include <gtest/gtest.h>

#include "support/drags.h"
#include "support/gl_window.h"
#include "support/viewer.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <unistd.h>

namespace {

bool underWayland()
{
    return std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// openbox with its stock configuration, started and stopped by PID around the X
// desktop tests. Under Wayland the compositor manages the windows instead.
class Openbox : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (underWayland())
            return;
        char dir[] = "/tmp/quarnelle-openbox-XXXXXX";
        configDir = mkdtemp(dir);
        pid = fork();
        if (pid == 0) {
            // An empty configuration home: openbox falls back to /etc/xdg/openbox.
            setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        Display* dpy = openDisplay();
        const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
        auto managing = [&] {
            Atom type;
            int format;
            unsigned long n = 0, after;
            unsigned char* data = nullptr;
            XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW, &type,
                               &format, &n, &after, &data);
            if (data)
                XFree(data);
            return n == 1;
        };
        ASSERT_TRUE(waitUntil(managing)) << "openbox did not start";
        // It sets that property before it has finished starting, and now and then a
        // window mapped in between is never managed, nor shown: ready once it frames
        // a probe window, mapped again until it does.
        const Window probe = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 10, 10, 0, 0, 0);
        const bool framed = waitUntil([&] {
            XMapWindow(dpy, probe);
            XSync(dpy, False);
            return waitUntil([&] { return frameOf(dpy, probe) != probe; }, 1000);
        });
        XDestroyWindow(dpy, probe);
        XCloseDisplay(dpy);
        ASSERT_TRUE(framed) << "openbox frames no window";
    }
    void TearDown() override
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitForExit(pid, 10000); // killed outright if it lingers
        }
        if (!configDir.empty())
            rmdir(configDir.c_str());
    }

private:
    pid_t pid = -1;
    std::string configDir;
};

const auto* const openbox = ::testing::AddGlobalTestEnvironment(new Openbox);

void sendToRoot(Display* dpy, Window win, const char* message, long a0, long a1 = 0)
{
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = win;
    ev.xclient.message_type = XInternAtom(dpy, message, False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = a0;
    ev.xclient.data.l[1] = a1;
    XSendEvent(dpy, DefaultRootWindow(dpy), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XSync(dpy, False);
}

// A window of the test's own over part of the screen, which no window manager moves.
Window coverWith(Display* dpy, int x, int y, int width, int height)
{
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = BlackPixel(dpy, DefaultScreen(dpy));
    const Window cover = XCreateWindow(
        dpy, DefaultRootWindow(dpy), x, y, static_cast<unsigned>(width),
        static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(dpy, cover);
    XSync(dpy, False);
    return cover;
}

// Each way a user stops seeing the window, and how it comes back.
struct Hiding {
    const char* name;
    void (*hide)(Display*, Window client, Window& cover);
    void (*show)(Display*, Window client, Window& cover);
    bool draws; // freeglut still draws frames in this state
};

void activate(Display* dpy, Window client, Window&)
{
    sendToRoot(dpy, client, "_NET_ACTIVE_WINDOW", 2);
}

void uncover(Display* dpy, Window, Window& cover)
{
    XDestroyWindow(dpy, cover);
    XSync(dpy, False);
}

const Hiding hidings[] = {
    {"minimised", [](Display* dpy, Window client, Window&) {
         XIconifyWindow(dpy, client, DefaultScreen(dpy));
         XSync(dpy, False);
     },
     activate, false},
    {"fully covered",
     [](Display* dpy, Window, Window& cover) {
         cover = coverWith(dpy, 0, 0, DisplayWidth(dpy, 0), DisplayHeight(dpy, 0));
     },
     uncover, false},
    {"unmapped",
     [](Display* dpy, Window client, Window&) {
         XUnmapWindow(dpy, client);
         XSync(dpy, False);
     },
     [](Display* dpy, Window client, Window&) {
         XMapWindow(dpy, client);
         XSync(dpy, False);
     },
     false},
    // The left half of the client hidden, the right half still in view.
    {"partly covered",
     [](Display* dpy, Window client, Window& cover) {
         const Geometry g = windowGeometry(dpy, client);
         cover = coverWith(dpy, 0, 0, g.x + g.width / 2, DisplayHeight(dpy, 0));
     },
     uncover, true},
};

// freeglut 3.4 itself, in this process: which states it draws no frames in, and what
// it reports for each. Frames are asked for all the time, as the viewer used to.
int frames = 0;
int lastStatus = -1;

TEST(Freeglut, DrawsNoFramesWhileTheWindowCannotBeSeen)
{
    if (underWayland())
        GTEST_SKIP() << "the window states are an X desktop's";
    openTestWindow(640, 480);
    glutDisplayFunc([] {
        frames++;
        glClear(GL_COLOR_BUFFER_BIT);
        glutSwapBuffers();
    });
    glutWindowStatusFunc([](int state) { lastStatus = state; });
    Display* dpy = openDisplay();
    const Window win = glXGetCurrentDrawable();
    auto framesIn = [](int ms) {
        frames = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            glutPostRedisplay();
            glutMainLoopEvent();
        }
        return frames;
    };
    const int expected[] = {GLUT_HIDDEN, GLUT_FULLY_COVERED, GLUT_HIDDEN, GLUT_PARTIALLY_RETAINED};
    for (std::size_t i = 0; i < std::size(hidings); i++) {
        const Hiding& h = hidings[i];
        Window cover = 0;
        ASSERT_GT(framesIn(200), 0) << "before " << h.name;
        h.hide(dpy, win, cover);
        EXPECT_TRUE(waitUntil([&] { return framesIn(20) >= 0 && lastStatus == expected[i]; }))
            << h.name << ": status " << lastStatus;
        EXPECT_EQ(framesIn(500) > 0, h.draws) << h.name;
        h.show(dpy, win, cover);
        EXPECT_TRUE(waitUntil([&] { return framesIn(20) > 0; })) << "after " << h.name;
        EXPECT_EQ(lastStatus, GLUT_FULLY_RETAINED) << "after " << h.name;
    }
    glutWindowStatusFunc(nullptr);
    glutDisplayFunc([] {});
    // Out of the way of the viewers that other tests start.
    glutHideWindow();
    glutMainLoopEvent();
    XCloseDisplay(dpy);
}

class Desktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (underWayland())
            GTEST_SKIP() << "these need the X desktop's window manager";
    }
};

// At 100%, and on a desktop at 200% (Xft.dpi 192), whose client area is twice as large.
TEST_F(Desktop, FrameAt40x40AroundTheClientAreaAtTheDesktopsScale)
{
    for (const auto& [dpi, width, height] : {std::tuple{"96", 640, 480}, {"192", 1280, 960}}) {
        SCOPED_TRACE(std::string("Xft.dpi ") + dpi);
        setDesktopDpi(dpi);
        Viewer v;
        ASSERT_NE(v.win, 0u);
        const Window frame = frameOf(v.dpy, v.win);
        ASSERT_NE(frame, v.win) << "openbox does not frame the window";
        ASSERT_TRUE(waitUntil([&] {
            const Geometry f = windowGeometry(v.dpy, frame);
            return f.x == 40 && f.y == 40;
        })) << "frame at " << windowGeometry(v.dpy, frame).x << "," << windowGeometry(v.dpy, frame).y;
        const Geometry client = windowGeometry(v.dpy, v.win);
        EXPECT_EQ(client.width, width);
        EXPECT_EQ(client.height, height);
        EXPECT_GT(client.y, 40) << "the title bar sits above the client area";
        EXPECT_TRUE(showsLattice(v.waitFor(showsLattice)));
        EXPECT_EQ(v.close(), 0);
    }
}

// While it cannot be seen the viewer sleeps in the event loop; shown again, it draws
// at once, the lattice spinning on from the angle of that moment.
TEST_F(Desktop, RestsWhileItCannotBeSeenAndDrawsAgainWhenShown)
{
    Viewer v;
    ASSERT_NE(v.win, 0u);
    ASSERT_TRUE(showsLattice(v.waitFor(showsLattice)));
    for (const Hiding& h : hidings) {
        SCOPED_TRACE(h.name);
        Window cover = 0;
        h.hide(v.dpy, v.win, cover);
        if (h.draws) {
            // Still drawing: the part in view, the only part that can be grabbed, turns.
            auto visibleHalf = [&] {
                const Image img = grabOnScreen(v.dpy, v.win);
                const int hidden = windowGeometry(v.dpy, v.win).width / 2 + 1;
                return blackedOut(img, {0, 0, hidden, img.height});
            };
            // Frames drawn before the viewer hears it is partly covered move the
            // picture once or twice; only one that goes on drawing moves it in
            // every one of several turns.
            for (int turn = 0; turn < 4; turn++) {
                const Image before = visibleHalf();
                ASSERT_TRUE(waitUntil([&] { return latticeMoved(before, visibleHalf()); }, 5000))
                    << "the visible part stopped turning, turn " << turn;
            }
        } else {
            // Settled once a short stretch passes almost without CPU; then measured.
            EXPECT_TRUE(comesToRest(v.proc.pid)) << "never came to rest";
            const double share = coreShare(v.proc.pid, 3.0);
            std::printf("%s: %.1f%% of a core over 3 s\n", h.name, share * 100);
            EXPECT_LT(share, 0.05);
        }
        const auto shown = std::chrono::steady_clock::now();
        h.show(v.dpy, v.win, cover);
        const Window win = waitForWindow(v.dpy, "Quarnelle");
        ASSERT_NE(win, 0u) << "the window did not come back";
        v.win = win;
        const Image back = v.waitFor(showsLattice);
        ASSERT_TRUE(showsLattice(back));
        auto turning = [&](const Image& now) {
            return showsLattice(now) && latticeMoved(back, now);
        };
        EXPECT_TRUE(turning(v.waitFor(turning))) << "shown, but not drawing";
        std::printf("%s: drawing again %.0f ms after being shown\n", h.name,
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                              shown)
                        .count());
    }
    EXPECT_EQ(v.close(), 0);
}

// Through openbox, which passes a drag on the client area to the viewer.
TEST_F(Desktop, ADragTurnsTheLatticeAsTheArrowKeysDo)
{
    setDesktopDpi("96");
    expectDragsTurnAsTheArrowKeysDo(1, "openbox");
}

// The window manager's own close: its Alt+F4 binding.
TEST_F(Desktop, AltF4ClosesWithStatusZero)
{
    Viewer v;
    ASSERT_NE(v.win, 0u);
    ASSERT_TRUE(showsLattice(v.waitFor(showsLattice)));
    sendToRoot(v.dpy, v.win, "_NET_ACTIVE_WINDOW", 2);
    const KeyCode alt = XKeysymToKeycode(v.dpy, XK_Alt_L);
    const KeyCode f4 = XKeysymToKeycode(v.dpy, XK_F4);
    XTestFakeKeyEvent(v.dpy, alt, True, CurrentTime);
    XTestFakeKeyEvent(v.dpy, f4, True, CurrentTime);
    XTestFakeKeyEvent(v.dpy, f4, False, CurrentTime);
    XTestFakeKeyEvent(v.dpy, alt, False, CurrentTime);
    XSync(v.dpy, False);
    EXPECT_EQ(waitForExit(v.proc.pid, busyMachineDeadlineMs, true), 0);
}

// Through Xwayland under weston's headless backend, at 100% and at 200% (Xft.dpi 192,
// as GNOME sets it with Xwayland's native scaling): the window at that scale, frames
// drawn, and closing the window ends the viewer with status 0.
TEST(Wayland, DrawsFramesAtTheDesktopsScaleAndExitsZeroWhenClosed)
{
    if (!underWayland())
        GTEST_SKIP() << "runs under weston (ctest's wayland test)";
    for (const auto& [dpi, width, height] : {std::tuple{"96", 640, 480}, {"192", 1280, 960}}) {
        SCOPED_TRACE(std::string("Xft.dpi ") + dpi);
        setDesktopDpi(dpi);
        Viewer v;
        ASSERT_NE(v.win, 0u) << "no window titled Quarnelle";
        const Geometry client = windowGeometry(v.dpy, v.win);
        EXPECT_EQ(client.width, width);
        EXPECT_EQ(client.height, height);
        const Image first = v.waitFor(showsLattice);
        ASSERT_TRUE(showsLattice(first));
        auto turning = [&](const Image& now) {
            return showsLattice(now) && latticeMoved(first, now, width / 640.0);
        };
        EXPECT_TRUE(turning(v.waitFor(turning))) << "one frame, then no more";
        EXPECT_EQ(v.close(), 0);
    }
}

} // namespace
