// The Windows build, run by Wine on Mesa's llvmpipe, against the Linux build: the
// same window, the same pixels, the same way out.
// gtest first: Xlib's None and Bool macros would break its headers.
#include <gtest/gtest.h>

#include "support/pictures.h"
#include "support/viewer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

const std::string windowsProgram = QUARNELLE_WINDOWS_EXE;
const std::string wine = WINE_PROGRAM;

// Wine's server must be running before any clock is frozen: one started under a
// frozen clock never fires its timers, and lingers. The prefix is the build's own;
// on a fresh build it does not exist yet, and wineserver will not start without it.
class WineServer : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* prefix = std::getenv("WINEPREFIX");
        ASSERT_NE(prefix, nullptr) << "ctest sets a private WINEPREFIX";
        std::filesystem::create_directories(prefix);
        ASSERT_EQ(std::system("wineserver -p && wineboot -i >/dev/null 2>&1"), 0);
    }
    void TearDown() override
    {
        // Every Wine process of the prefix ends with its server.
        EXPECT_EQ(std::system("wineserver -k"), 0);
    }
};

const auto* const wineServer = ::testing::AddGlobalTestEnvironment(new WineServer);

// libfaketime reads the time from this file on every clock call: the absolute form
// freezes the clock there, and writing a later time moves it on. llvmpipe's
// rasterizer threads lose a wakeup when that clock jumps, and the frame never
// finishes, so both programs rasterize on their drawing thread instead: the same
// pixels, a little slower.
class FrozenClock {
public:
    FrozenClock()
    {
        char name[] = "/tmp/quarnelle-clock-XXXXXX";
        close(mkstemp(name));
        path = name;
        set("2020-01-01 00:00:00");
    }
    ~FrozenClock()
    {
        std::remove(path.c_str());
    }
    void set(const std::string& time)
    {
        std::ofstream(path) << time << "\n";
    }
    std::vector<std::string> env() const
    {
        return {std::string("LD_PRELOAD=") + FAKETIME_LIBRARY, "FAKETIME_TIMESTAMP_FILE=" + path,
                "FAKETIME_NO_CACHE=1", "LP_NUM_THREADS=0"};
    }

private:
    std::string path;
};

// The viewer built for Linux, or the Windows one through Wine.
Launched start(bool windows, const FrozenClock& clock)
{
    return windows ? launch(wine, {windowsProgram}, clock.env())
                   : launch(viewerProgram, {}, clock.env());
}

// The lattice, in the window's own size.
bool showsTheLattice(const Image& img)
{
    return img.width == 640 && showsLattice(img);
}

// With the clock frozen only the credits colour changes from frame to frame, and
// the frame drawn while the clock moved on mixes two times. Settled: the first
// picture, the credits left out, that stays the same for a second, many frames.
Image settled(Display* dpy, Window win, const Image& differentFrom)
{
    Image run;
    auto since = std::chrono::steady_clock::now();
    waitUntil(
        [&] {
            const Geometry g = windowGeometry(dpy, win);
            const Image now = withoutCredits(grabWindow(dpy, win, g.width, g.height));
            if (!showsTheLattice(now) || now.rgb == differentFrom.rgb || now.rgb != run.rgb) {
                run = now;
                since = std::chrono::steady_clock::now();
                return false;
            }
            return std::chrono::steady_clock::now() - since >= std::chrono::seconds(1);
        },
        60000);
    return run;
}

struct Pictures {
    Image atStart, afterKeys, clockMovedOn;
    int status = -1;
};

// Each key the viewer acts on, in one sequence: size, radius, spacing, arrows,
// both turns and wire spheres.
const std::pair<KeySym, bool> keySequence[] = {
    {XK_2, false},     {XK_equal, false}, {XK_x, false},    {XK_x, false},  {XK_s, false},
    {XK_Left, false},  {XK_Left, false},  {XK_Left, false}, {XK_Up, false}, {XK_Up, false},
    {XK_Prior, false}, {XK_minus, true},  {XK_z, false},    {XK_a, true},   {XK_Right, false},
};

Pictures picturesOf(bool windows)
{
    FrozenClock clock;
    const Launched l = start(windows, clock);
    Pictures p;
    Display* dpy = openDisplay();
    const Window win = waitForWindow(dpy, "Quarnelle", 60000);
    EXPECT_NE(win, 0u) << (windows ? "Wine" : "Linux") << ": no window";
    if (win) {
        p.atStart = settled(dpy, win, {});
        XSetInputFocus(dpy, win, RevertToPointerRoot, CurrentTime);
        for (const auto& [sym, shift] : keySequence)
            pressKey(dpy, sym, shift);
        p.afterKeys = settled(dpy, win, p.atStart);
        clock.set("2020-01-01 00:00:01");
        p.clockMovedOn = settled(dpy, win, p.afterKeys);
        sendDeleteWindow(dpy, win);
    }
    p.status = waitForExit(l.pid, 60000);
    std::remove(l.stderrPath.c_str());
    XCloseDisplay(dpy);
    return p;
}

// In a window titled Quarnelle, the same size as the Linux build's, byte for byte,
// the credits left out: their colour follows the frame count, and Wine starts slower.
// Both close with status 0 on WM_DELETE_WINDOW.
TEST(Windows, DrawsTheLinuxBuildsPixelsAtStartAfterKeysAndAsTheClockMovesOn)
{
    const Pictures linux = picturesOf(false);
    const Pictures windows = picturesOf(true);
    ASSERT_TRUE(showsTheLattice(linux.atStart)) << "Linux build";
    ASSERT_TRUE(showsTheLattice(windows.atStart)) << "Windows build";
    // Expected: the Linux build's picture; actual: the Windows build's.
    EXPECT_TRUE(picturesMatch(linux.atStart, windows.atStart, "windows-start"));
    EXPECT_TRUE(picturesMatch(linux.afterKeys, windows.afterKeys, "windows-keys"));
    EXPECT_TRUE(picturesMatch(linux.clockMovedOn, windows.clockMovedOn, "windows-later"));
    // Each step changed the picture, so the comparisons above compared something.
    EXPECT_GT(differingPixels(linux.atStart, linux.afterKeys), 1000);
    EXPECT_GT(differingPixels(linux.afterKeys, linux.clockMovedOn), 1000);
    EXPECT_EQ(linux.status, 0);
    EXPECT_EQ(windows.status, 0);
}

} // namespace
