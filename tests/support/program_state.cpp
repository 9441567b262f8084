#include "support/program_state.h"

#include "credits.h"
#include "scene.h"
#include "viewer_state.h"

static int pinnedMs = 0;

static int pinnedClock()
{
    return pinnedMs;
}

void pinClock(int ms)
{
    pinnedMs = ms;
    setElapsedClock(pinnedClock);
}

void resetProgramState()
{
    resetViewerState();
    slices = stacks = 30;
    r = 255;
    g = b = 0;
    count = 0;
    setElapsedClock(nullptr);
    setScenePath(ScenePath::Cached);
}
