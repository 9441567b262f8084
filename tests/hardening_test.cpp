// The built viewer against hostile command lines, key storms and window resizes.
// gtest first: Xlib's None and Bool macros would break its headers.
#include <gtest/gtest.h>

#include "support/viewer.h"

#include <cstdio>
#include <random>

namespace {

// Fails: ends with a message and a plain non-zero status. Runs: opens its window and
// closes with 0. Either: one of the two, when the library's parse of the option
// depends on memory it never set.
enum class Outcome { Runs, Fails, Either };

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

// Each either runs normally and closes with 0, or ends with a message and a plain
// non-zero status; never with a signal.
TEST(Hardening, HostileCommandLinesRunOrFailCleanly)
{
    const CommandLine cases[] = {
        {"unreachable display",
         {"-display", ":9999"},
         {},
         Outcome::Fails,
         "failed to open display"},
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
        {"malformed geometry", {"-geometry", "abc"}, {}, Outcome::Either, "BadValue"},
        {"empty geometry", {"-geometry", "0x0"}, {}, Outcome::Fails, "BadValue"},
        {"no indirect GLX on this server", {"-indirect"}, {}, Outcome::Fails, "OpenGL"},
        {"huge geometry", {"-geometry", "65535x65535"}, {}, Outcome::Runs, nullptr},
        {"window off screen", {"-geometry", "300x200-5000-5000"}, {}, Outcome::Runs, nullptr},
        {"unknown options", {"--frobnicate", "-x", "file.txt"}, {}, Outcome::Runs, nullptr},
        {"very long argument", {std::string(100000, 'x')}, {}, Outcome::Runs, nullptr},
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
        for (int waited = 0; waited < 30000 && !win && status < 0; waited += 100) {
            status = waitForExit(l.pid, 0, false);
            if (status < 0)
                win = waitForWindow(dpy, "Quarnelle", 100);
        }
        if (win) {
            EXPECT_NE(c.outcome, Outcome::Fails);
            // The first frames are where the driver would crash; a window off the
            // screen draws none.
            if (!grabOnScreen(dpy, win).rgb.empty()) {
                EXPECT_TRUE(waitUntil([&] { return mostlyWhite(grabOnScreen(dpy, win)); }))
                    << "no frame drawn";
            }
            const Geometry g = windowGeometry(dpy, win);
            EXPECT_LE(g.width, 16384);
            EXPECT_LE(g.height, 16384);
            sendDeleteWindow(dpy, win);
            EXPECT_EQ(waitForExit(l.pid, 30000), 0) << readFile(l.stderrPath);
            XSync(dpy, False);
        } else {
            EXPECT_NE(c.outcome, Outcome::Runs) << "status " << status;
            EXPECT_GT(status, 0);
            EXPECT_LT(status, 128) << "ended by a signal";
            EXPECT_NE(readFile(l.stderrPath).find(c.message), std::string::npos)
                << readFile(l.stderrPath);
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
    const std::pair<int, int> oddSizes[] = {{1, 1}, {1, 600},  {600, 1},  {1, 3000},  {3000, 1},
                                            {2, 2}, {249, 16}, {250, 17}, {640, 480}, {1500, 900}};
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
    // Larger than the driver can draw into: brought down to the largest viewport.
    XResizeWindow(v.dpy, v.win, 65535, 65535);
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
                   countHue(img, Hue::Grey) > 20000;
        },
        60000);
    ASSERT_TRUE(v.running());
    EXPECT_EQ(img.width, 640);
    EXPECT_GT(countHue(img, Hue::Grey), 20000);
    const Image scene = withoutCredits(img);
    EXPECT_GT(countHue(scene, Hue::Red) + countHue(scene, Hue::Green) + countHue(scene, Hue::Blue),
              500);
    EXPECT_EQ(v.close(), 0);
}

} // namespace
