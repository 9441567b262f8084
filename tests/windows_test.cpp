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

// The prefix is the build's own; on a fresh build it does not exist yet, and
// wineserver will not start without it.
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

std::string uniqueFile(const std::string& prefix)
{
    std::string name = "/tmp/" + prefix + "-XXXXXX";
    close(mkstemp(name.data()));
    return name;
}

// GLUT's elapsed-time clock in both programs, held where this file says: the Linux
// build's through the preloaded fixed clock, the Windows build's through the winmm.dll
// its copy finds beside it. Every other clock runs, as Wine needs its own to.
class PinnedClock {
public:
    PinnedClock() : path(uniqueFile("quarnelle-clock"))
    {
        set(0);
    }
    ~PinnedClock()
    {
        std::remove(path.c_str());
    }
    // Written aside and renamed over: a reader between truncation and write would
    // find the file empty.
    void set(int ms)
    {
        const std::string next = path + ".next";
        std::ofstream(next) << ms << "\n";
        ASSERT_EQ(std::rename(next.c_str(), path.c_str()), 0) << path;
    }
    const std::string path;
};

// quarnelle.exe copied into a folder of its own beside the pinned winmm.dll, which
// Wine loads in place of its own.
class WindowsCopy {
public:
    WindowsCopy() : dir(std::filesystem::path(uniqueFile("quarnelle-windows")))
    {
        std::filesystem::remove(dir);
        std::filesystem::create_directory(dir);
        std::filesystem::copy_file(windowsProgram, dir / "quarnelle.exe");
        std::filesystem::copy_file(WINMM_CLOCK, dir / "winmm.dll");
    }
    ~WindowsCopy()
    {
        std::filesystem::remove_all(dir);
    }
    const std::filesystem::path dir;
};

// The lattice, in the window's own size.
bool showsTheLattice(const Image& img)
{
    return img.width == 640 && showsLattice(img);
}

// The frames the Linux build has presented, as its preloaded counter keeps them.
class FrameCount {
public:
    FrameCount() : path(uniqueFile("quarnelle-frames")) {}
    ~FrameCount()
    {
        std::remove(path.c_str());
    }
    long now() const
    {
        long frames = 0;
        std::ifstream(path) >> frames;
        return frames;
    }
    const std::string path;
};

// The viewer built for Linux, counting its frames, or the Windows one through Wine.
Launched start(bool windows, const PinnedClock& clock, const FrameCount& frames)
{
    const std::string pinned = "QUARNELLE_FIXED_MS_FILE=" + clock.path;
    if (windows) {
        static const WindowsCopy copy;
        const char* overrides = std::getenv("WINEDLLOVERRIDES");
        return launch(wine, {(copy.dir / "quarnelle.exe").string()},
                      {pinned, std::string("WINEDLLOVERRIDES=") + (overrides ? overrides : "") +
                                   ";winmm=n"});
    }
    return launch(viewerProgram, {},
                  {pinned, "QUARNELLE_FRAME_FILE=" + frames.path,
                   "LD_PRELOAD=" FIXED_CLOCK ":" FRAME_COUNTER});
}

// The window as it shows, the credits left out: their colour follows the frame
// count, and Wine starts slower.
Image shown(Display* dpy, Window win)
{
    const Geometry g = windowGeometry(dpy, win);
    return withoutCredits(grabWindow(dpy, win, g.width, g.height));
}

// The Linux build's picture of what came before: the frame under way may still mix
// two times of the clock, or miss a key, so it waits for three frames more, the
// last begun after that one and presented after the one behind it.
Image linuxPicture(Display* dpy, Window win, const FrameCount& frames)
{
    const long before = frames.now();
    EXPECT_TRUE(waitUntil([&] { return frames.now() >= before + 3; }))
        << "the Linux build presented " << frames.now() - before << " frames";
    return shown(dpy, win);
}

// The Windows build's picture, once it shows the Linux build's: Wine's frames
// cannot be counted from outside, and with the clock pinned the right picture, once
// drawn, stays. If it never comes, the last one is judged.
Image windowsPicture(Display* dpy, Window win, const Image& linux)
{
    Image last;
    waitUntil(
        [&] {
            last = shown(dpy, win);
            return last.rgb == linux.rgb;
        });
    return last;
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

// The Linux build's pictures, then, as each shows the same, the Windows build's.
Pictures picturesOf(const Pictures* linux)
{
    PinnedClock clock;
    FrameCount frames;
    const Launched l = start(linux != nullptr, clock, frames);
    Pictures p;
    Display* dpy = openDisplay();
    const Window win = waitForWindow(dpy, "Quarnelle", busyMachineDeadlineMs);
    EXPECT_NE(win, 0u) << (linux ? "Wine" : "Linux") << ": no window";
    if (win) {
        const auto picture = [&](const Image Pictures::*which) {
            return linux ? windowsPicture(dpy, win, linux->*which) : linuxPicture(dpy, win, frames);
        };
        p.atStart = picture(&Pictures::atStart);
        XSetInputFocus(dpy, win, RevertToPointerRoot, CurrentTime);
        for (const auto& [sym, shift] : keySequence)
            pressKey(dpy, sym, shift);
        p.afterKeys = picture(&Pictures::afterKeys);
        clock.set(1000);
        p.clockMovedOn = picture(&Pictures::clockMovedOn);
        sendDeleteWindow(dpy, win);
    }
    p.status = waitForExit(l.pid, busyMachineDeadlineMs);
    std::remove(l.stderrPath.c_str());
    XCloseDisplay(dpy);
    return p;
}

// In a window titled Quarnelle, the same size as the Linux build's, byte for byte,
// the credits left out: their colour follows the frame count, and Wine starts slower.
// Both close with status 0 on WM_DELETE_WINDOW.
TEST(Windows, DrawsTheLinuxBuildsPixelsAtStartAfterKeysAndAsTheClockMovesOn)
{
    const Pictures linux = picturesOf(nullptr);
    const Pictures windows = picturesOf(&linux);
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
