// gtest first: Xlib's None and Bool macros would break its headers.
#include <gtest/gtest.h>

#include "support/pinned.h"

#include "screen/wait.h"
#include "screen/xclient.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

std::string uniqueFile(const std::string& prefix)
{
    std::string name = "/tmp/" + prefix + "-XXXXXX";
    // mkstemp creates the file and fills in the X's in place; only the name is kept, so the
    // descriptor is closed at once. Removing the file is left to the caller.
    close(mkstemp(name.data()));
    return name;
}

PinnedClock::PinnedClock() : path(uniqueFile("quarnelle-clock"))
{
    set(0);
}

PinnedClock::~PinnedClock()
{
    std::remove(path.c_str());
}

// Written aside and renamed over: a reader between truncation and write would find
// the file empty.
void PinnedClock::set(int ms)
{
    const std::string next = path + ".next";
    std::ofstream(next) << ms << "\n";
    ASSERT_EQ(std::rename(next.c_str(), path.c_str()), 0) << path;
}

FrameCount::FrameCount() : path(uniqueFile("quarnelle-frames")) {}

FrameCount::~FrameCount()
{
    std::remove(path.c_str());
}

long FrameCount::now() const
{
    // Stays 0 while the file is still empty, before any frame has been counted.
    long frames = 0;
    std::ifstream(path) >> frames;
    return frames;
}

std::vector<std::string> pinnedAndCounted(const PinnedClock& clock, const FrameCount& frames)
{
    // The strings carry only the paths, so both objects must outlive the viewer started with them.
    return {"QUARNELLE_FIXED_MS_FILE=" + clock.path, "QUARNELLE_FRAME_FILE=" + frames.path,
            "LD_PRELOAD=" FIXED_CLOCK ":" FRAME_COUNTER};
}

Image shown(Display* dpy, Window win)
{
    const Geometry g = windowGeometry(dpy, win);
    // The credits scale with the window: a width of 1280 gives 2.
    return withoutCredits(grabWindow(dpy, win, g.width, g.height), g.width / 640.0);
}

Image settledPicture(Display* dpy, Window win, const FrameCount& frames)
{
    // Read after the input was sent: if it is 10, the wait ends at 13. On a timeout the test fails
    // but a picture is still returned.
    const long before = frames.now();
    EXPECT_TRUE(waitUntil([&] { return frames.now() >= before + 3; }))
        << "the Linux build presented " << frames.now() - before << " frames";
    return shown(dpy, win);
}
