// The built viewer with GLUT's clock pinned where a file says and its frames counted,
// so that a picture can be taken once everything sent to the viewer has been drawn.
#pragma once

#include "screen/image.h"

#include <X11/Xlib.h>
#include <string>
#include <vector>

// A new file of its own under /tmp, named from the prefix.
std::string uniqueFile(const std::string& prefix);

// GLUT's elapsed-time clock, held at what the file says (the preloaded fixed clock of
// the Linux build reads it at every call; the Windows build's test clock too).
class PinnedClock {
public:
    PinnedClock();
    ~PinnedClock();
    PinnedClock(const PinnedClock&) = delete;
    PinnedClock& operator=(const PinnedClock&) = delete;
    void set(int ms);
    const std::string path;
};

// The frames the Linux build has presented, as its preloaded counter keeps them.
class FrameCount {
public:
    FrameCount();
    ~FrameCount();
    FrameCount(const FrameCount&) = delete;
    FrameCount& operator=(const FrameCount&) = delete;
    long now() const;
    const std::string path;
};

// The environment of a Linux viewer on that clock, counting its frames.
std::vector<std::string> pinnedAndCounted(const PinnedClock& clock, const FrameCount& frames);

// The window as it shows, the credits left out: their colour follows the frame count.
Image shown(Display* dpy, Window win);

// The Linux build's picture of what came before: the frame under way may still mix
// two times of the clock, or miss a key, so it waits for three frames more, the last
// begun after that one and presented after the one behind it.
Image settledPicture(Display* dpy, Window win, const FrameCount& frames);
