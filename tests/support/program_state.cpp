/*
 * Saves, compares, prints and resets the program's global state, so that tests sharing one process
 * do not affect each other. Tests take snapshots of the viewer and credits globals as plain
 * values, and put the credits back the same way. A pinned clock stays installed until
 * resetProgramState removes it.
 */
#include "support/program_state.h"

#include "controls.h"
#include "credits.h"
#include "drag.h"
#include "scene.h"
#include "screen.h"
#include "viewer_state.h"

#include <GL/freeglut.h>

bool operator==(const ViewerValues& a, const ViewerValues& b)
{
    // Floating-point values are compared exactly, with no tolerance.
    return a.amount == b.amount && a.radius == b.radius && a.spacing == b.spacing &&
           a.overhang == b.overhang && a.xRot == b.xRot && a.yRot == b.yRot && a.style == b.style &&
           a.slices == b.slices && a.stacks == b.stacks;
}

std::ostream& operator<<(std::ostream& os, const ViewerValues& v)
{
    // 17 digits tell any two different doubles apart, so a failed comparison never prints two
    // equal-looking values. The stream's own precision is put back afterwards.
    const auto precision = os.precision(17);
    os << "size " << v.amount << ", radius " << v.radius << ", spacing " << v.spacing
       << ", overhang " << v.overhang << ", xRot " << v.xRot << ", yRot " << v.yRot
       << (v.style == 1 ? ", wire" : ", solid") << ", " << v.slices << "x" << v.stacks;
    os.precision(precision);
    return os;
}


bool operator==(const CreditsValues& a, const CreditsValues& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.count == b.count;
}

std::ostream& operator<<(std::ostream& os, const CreditsValues& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ") after " << c.count << " frames";
}

CreditsValues creditsValues()
{
    return {r, g, b, count};
}

void setCreditsValues(const CreditsValues& c)
{
    r = static_cast<unsigned char>(c.r);
    g = static_cast<unsigned char>(c.g);
    b = static_cast<unsigned char>(c.b);
    count = c.count;
}

static int pinnedMs = 0;

static int pinnedClock()
{
    return pinnedMs;
}

void pinClock(int ms)
{
    // Set before the clock is installed, so its first reading already gives this time.
    pinnedMs = ms;
    setElapsedClock(pinnedClock);
}

void resetProgramState()
{
    resetViewerState();
    mouse(GLUT_LEFT_BUTTON, GLUT_UP, 0, 0); // no drag under way
    // resetViewerState leaves the subdivisions as they are, so they are reset here.
    slices = stacks = 30;
    setCreditsValues({255, 0, 0, 0});
    holdCreditsColour(false);
    setScreenScale(1.0);
    setElapsedClock(nullptr);
    setScenePath(ScenePath::Cached);
}

void typeCharacters(const std::string& keys)
{
    // Keys go straight to applyKey in order, without window events. The cast keeps bytes above 127
    // from turning negative where char is signed.
    for (char c : keys)
        applyKey(static_cast<unsigned char>(c));
}
