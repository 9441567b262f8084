// The built viewer against hostile command lines, key storms and window resizes.
// gtest first: Xlib's None and Bool macros would break its headers.
#include <gtest/gtest.h>

#include "support/viewer.h"
#include "window.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

namespace {

// Fails: ends with a message and a plain non-zero status. Runs: opens its window and
// closes with 0; OwnSize: the same, with the window at the size it asks for itself.
enum class Outcome { Runs, OwnSize, Fails };

struct CommandLine {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> env;
    Outcome outcome;
    const char* message; // part of what standard error says, for Fails
};

// A drawn frame clears the window to white; before that it shows whatever was there.
bool mostlyWhite(const Image& img)
{
    return !img.rgb.empty() && countHue(img, Hue::White) > img.width * img.height / 2;
}

// Each either runs normally and closes with 0, or ends with freeglut's message and
// its status 1; never with a signal.
TEST(Hardening, HostileCommandLinesRunOrFailCleanly)
{
    const CommandLine cases[] = {
        {"unreachable display",
         {"-display", ":9999"},
         {},
         Outcome::Fails,
         "failed to open display"},
        {"no DISPLAY", {}, {"DISPLAY"}, Outcome::Fails, "failed to open display"},
        {"garbage DISPLAY",
         {},
         {"DISPLAY=not a display"},
         Outcome::Fails,
         "failed to open display"},
        {"huge display name",
         {"-display", std::string(5000, 'd')},
         {},
         Outcome::Fails,
         "failed to open display"},
        {"-display without value", {"-display"}, {}, Outcome::Fails, "-display parameter"},
        {"-geometry without value", {"-geometry"}, {}, Outcome::Fails, "-geometry parameter"},
        // Options that give no size leave the window at its own.
        {"malformed geometry", {"-geometry", "abc"}, {}, Outcome::OwnSize, nullptr},
        {"position alone", {"-geometry", "+100+100"}, {}, Outcome::OwnSize, nullptr},
        {"width alone", {"-geometry", "300"}, {}, Outcome::OwnSize, nullptr},
        {"empty geometry", {"-geometry", "0x0"}, {}, Outcome::Fails, "-geometry 0x0: a window needs"},
        {"no width", {"-geometry", "0x200"}, {}, Outcome::Fails, "-geometry 0x200: a window needs"},
        {"no height", {"-geometry", "300x0+10+10"}, {}, Outcome::Fails, "-geometry 300x0+10+10:"},
        {"no indirect GLX on this server", {"-indirect"}, {}, Outcome::Fails, "OpenGL"},
        {"huge geometry", {"-geometry", "65535x65535"}, {}, Outcome::Runs, nullptr},
        {"window off screen", {"-geometry", "300x200-5000-5000"}, {}, Outcome::Runs, nullptr},
        {"unknown options", {"--frobnicate", "-x", "file.txt"}, {}, Outcome::OwnSize, nullptr},
        {"very long argument", {std::string(100000, 'x')}, {}, Outcome::OwnSize, nullptr},
        {"GLUT's own options",
         {"-gldebug", "-sync", "-direct", "-iconic"},
         {},
         Outcome::Runs,
         nullptr},
    };
    Display* dpy = openDisplay();
    ASSERT_NE(dpy, nullptr);
    for (const CommandLine& c : cases) {
        SCOPED_TRACE(c.name);
        const Launched l = launch(viewerProgram, c.args, c.env);
        // Whichever comes first: the end of the process or its window.
        Window win = 0;
        int status = -1;
        for (int waited = 0; waited < busyMachineDeadlineMs && !win && status < 0; waited += 100) {
            status = waitForExit(l.pid, 0, false);
            if (status < 0)
                win = waitForWindow(dpy, "Quarnelle", 100);
        }
        if (win) {
            EXPECT_NE(c.outcome, Outcome::Fails);
            // The first frames are where the driver would crash; a window off the
            // screen draws none. A frame of the largest window, 16383 pixels square,
            // takes llvmpipe tens of seconds on a busy machine, and closing waits for it.
            if (!grabOnScreen(dpy, win).rgb.empty()) {
                EXPECT_TRUE(waitUntil([&] { return mostlyWhite(grabOnScreen(dpy, win)); }))
                    << "no frame drawn";
            }
            const Geometry g = windowGeometry(dpy, win);
            EXPECT_LE(g.width, 16384);
            EXPECT_LE(g.height, 16384);
            if (c.outcome == Outcome::OwnSize) {
                EXPECT_EQ(g.width, windowWidth);
                EXPECT_EQ(g.height, windowHeight);
            }
            sendDeleteWindow(dpy, win);
            EXPECT_EQ(waitForExit(l.pid, busyMachineDeadlineMs), 0) << readFile(l.stderrPath);
            XSync(dpy, False);
        } else {
            EXPECT_EQ(c.outcome, Outcome::Fails) << "status " << status << "\n"
                                                 << readFile(l.stderrPath);
            // freeglut ends the process with status 1 on a fatal error of its own.
            EXPECT_EQ(status, 1) << (status >= 128 ? "ended by a signal" : "");
            if (c.message) {
                EXPECT_NE(readFile(l.stderrPath).find(c.message), std::string::npos)
                    << readFile(l.stderrPath);
            }
        }
        if (status < 0 && !win)
            waitForExit(l.pid, 0);
        std::remove(l.stderrPath.c_str());
    }
    XCloseDisplay(dpy);
}

struct Key {
    KeySym sym;
    bool shift;
};

// Every key of both tables, their shifted twins, and keys the viewer ignores.
const Key stormKeys[] = {
    {XK_1, false},      {XK_1, true},       {XK_2, false},     {XK_2, true},
    {XK_equal, false},  {XK_equal, true},   {XK_minus, false}, {XK_minus, true},
    {XK_a, false},      {XK_a, true},       {XK_s, false},     {XK_s, true},
    {XK_x, false},      {XK_x, true},       {XK_z, false},     {XK_z, true},
    {XK_Left, false},   {XK_Right, false},  {XK_Up, false},    {XK_Down, false},
    {XK_Prior, false},  {XK_Next, false},   {XK_Home, false},  {XK_End, false},
    {XK_Insert, false}, {XK_F1, false},     {XK_F5, false},    {XK_F12, false},
    {XK_Escape, false}, {XK_Return, false}, {XK_Tab, false},   {XK_BackSpace, false},
    {XK_Delete, false}, {XK_space, false},  {XK_q, false},     {XK_Shift_L, false},
};

TEST(Hardening, SurvivesAStormOfKeysAndResizes)
{
    Viewer v;
    ASSERT_NE(v.win, 0u);
    std::mt19937 rng(20261215);
    // Among them those where the credits line just fails to fit, and just fits.
    const int inset = creditsLineInset, baseline = creditsLineBaseline;
    const std::pair<int, int> oddSizes[] = {
        {1, 1},           {1, 600},    {600, 1},
        {1, 3000},        {3000, 1},   {2, 2},
        {640, 480},       {1500, 900}, {inset - 1, baseline - 1},
        {inset, baseline}};
    int presses = 0, resizes = 0;
    while (presses < 6000 || resizes < 250) {
        const Key k = stormKeys[rng() % std::size(stormKeys)];
        // A held key: auto-repeat delivers a run of presses.
        const int run = rng() % 5 == 0 ? 20 + static_cast<int>(rng() % 40) : 1;
        for (int i = 0; i < run; i++)
            pressKey(v.dpy, k.sym, k.shift);
        presses += run;

        if (presses / 24 > resizes) {
            const auto [w, h] = rng() % 3 == 0 ? oddSizes[rng() % std::size(oddSizes)]
                                               : std::pair{1 + static_cast<int>(rng() % 1200),
                                                           1 + static_cast<int>(rng() % 1000)};
            XResizeWindow(v.dpy, v.win, static_cast<unsigned>(w), static_cast<unsigned>(h));
            XFlush(v.dpy);
            resizes++;
        }
        if (presses % 500 < run) {
            ASSERT_TRUE(v.running()) << "after " << presses << " key presses";
        }
    }
    // Larger than the driver can draw into: brought down to the largest viewport. The
    // size is set while the window is unmapped and the viewer at rest, so that it
    // hears of it before it could draw: llvmpipe crashes if the server changes the
    // size between the viewer's last look at its events and the first drawing call of
    // a frame, and no program can close that gap.
    XUnmapWindow(v.dpy, v.win);
    XSync(v.dpy, False);
    EXPECT_TRUE(comesToRest(v.proc.pid)) << "never rested";
    XResizeWindow(v.dpy, v.win, 65535, 65535);
    XMapWindow(v.dpy, v.win);
    XSync(v.dpy, False);
    EXPECT_TRUE(waitUntil([&] { return windowGeometry(v.dpy, v.win).width <= 16384; }));
    EXPECT_TRUE(waitUntil([&] { return mostlyWhite(grabOnScreen(v.dpy, v.win)); }))
        << "no frame drawn at the largest size";
    ASSERT_TRUE(v.running());

    // Back to the start, and the default lattice is drawn again.
    XResizeWindow(v.dpy, v.win, 640, 480);
    XSync(v.dpy, False);
    v.press(XK_Home);
    const Image img = v.waitFor(
        [](const Image& img) {
            const Rect box = hueBox(img, Hue::Grey);
            return img.width == 640 && img.height == 480 && box.x0 > 100 && box.x1 < 540 &&
                   showsLattice(img);
        });
    ASSERT_TRUE(v.running());
    EXPECT_EQ(img.width, 640);
    EXPECT_TRUE(showsLattice(img));
    const Image scene = withoutCredits(img);
    EXPECT_GT(countHue(scene, Hue::Red) + countHue(scene, Hue::Green) + countHue(scene, Hue::Blue),
              500);
    EXPECT_EQ(v.close(), 0);
}

// A window manager that maps windows but refuses every request to move or resize
// them, as a tiling layout or a maximised window does. Only it can then change a
// window's size; it runs on a thread and connection of its own.
class RefusingWindowManager {
public:
    RefusingWindowManager() : dpy(openDisplay())
    {
        if (!dpy) {
            ADD_FAILURE() << "the window manager cannot open the display";
            return;
        }
        XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureRedirectMask);
        XSync(dpy, False);
        loop = std::thread([this] {
            while (!stop) {
                while (XPending(dpy)) {
                    XEvent e;
                    XNextEvent(dpy, &e);
                    if (e.type == MapRequest)
                        XMapWindow(dpy, e.xmaprequest.window);
                }
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    for (const Placement& p : placements)
                        XMoveResizeWindow(dpy, p.win, p.x, p.y, p.width, p.height);
                    placements.clear();
                }
                XSync(dpy, False);
                // A pause between polls, not a wait: it waits on no one event.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~RefusingWindowManager()
    {
        stop = true;
        if (loop.joinable())
            loop.join();
        if (dpy)
            XCloseDisplay(dpy);
    }
    void place(Window win, int x, int y, unsigned width, unsigned height)
    {
        std::lock_guard<std::mutex> lock(mutex);
        placements.push_back({win, x, y, width, height});
    }

private:
    struct Placement {
        Window win;
        int x, y;
        unsigned width, height;
    };
    Display* dpy;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<Placement> placements;
    std::thread loop;
};

TEST(Hardening, WindowKeptLargerThanGLCanDrawIsDrawnWhereItCan)
{
    RefusingWindowManager wm;
    Viewer v;
    ASSERT_NE(v.win, 0u);
    // What of the lattice lies on the screen: a window kept this large reaches past it.
    auto latticeIn = [](const Image& img) { return countHue(img, Hue::Grey) > 2000; };
    ASSERT_TRUE(waitUntil([&] { return latticeIn(grabOnScreen(v.dpy, v.win)); }));
    // The lattice's shape, width over height, to hold the clamped picture to.
    const Rect normal = hueBox(grabOnScreen(v.dpy, v.win), Hue::Grey);
    const double shape = double(normal.x1 - normal.x0) / (normal.y1 - normal.y0);

    // Wider than GL's largest viewport, 16384: the viewer asks for less and is
    // refused. The viewport clamps, and the lattice shows in the middle of it, which
    // this placement brings to x = 592 on the screen, in its own shape.
    wm.place(v.win, -7600, 0, 20000, 400);
    EXPECT_TRUE(waitUntil([&] { return windowGeometry(v.dpy, v.win).width == 20000; }));
    Rect box{};
    EXPECT_TRUE(waitUntil([&] {
        const Image img = grabOnScreen(v.dpy, v.win);
        box = hueBox(img, Hue::Grey);
        return latticeIn(img) && std::abs(box.x0 + box.x1 - 2 * 592) < 40;
    })) << "nothing drawn in a window kept too wide";
    EXPECT_NEAR(double(box.x1 - box.x0) / (box.y1 - box.y0), shape, 0.05 * shape)
        << "squeezed: the projection does not fit the viewport GL set";

    // Past what the driver can draw into at all, kept so: nothing drawn, nothing
    // spinning, the viewer alive. Set while unmapped, as in the storm above.
    XUnmapWindow(v.dpy, v.win);
    XSync(v.dpy, False);
    EXPECT_TRUE(comesToRest(v.proc.pid)) << "never rested";
    wm.place(v.win, 0, 0, 65535, 16321);
    EXPECT_TRUE(waitUntil([&] { return windowGeometry(v.dpy, v.win).width == 65535; }));
    XMapWindow(v.dpy, v.win);
    XSync(v.dpy, False);
    EXPECT_TRUE(waitUntil([&] {
        XWindowAttributes a;
        return XGetWindowAttributes(v.dpy, v.win, &a) && a.map_state == IsViewable;
    }));
    EXPECT_LT(coreShare(v.proc.pid, 1.0), 0.05) << "spinning while it cannot draw";
    ASSERT_TRUE(v.running());

    // Back to a size it can draw.
    wm.place(v.win, 0, 0, 640, 480);
    EXPECT_TRUE(waitUntil([&] {
        const Image img = v.shot();
        return img.width == 640 && showsLattice(img);
    })) << "not drawn again";
    EXPECT_EQ(v.close(), 0);
}

} // namespace
