// The page's own pause: the spin's clock stands and the credits colour is held, keys
// still act, and Play goes on from where the motion stopped.
// Limits: the credits colour steps once a frame drawn, as on the desktop.
// Depends on: the shared scene and credits; frame.cpp, state.cpp.
#include "pause.h"

#include "credits.h"
#include "frame.h"
#include "scene.h"
#include "state.h"

#include <GL/freeglut.h>
#include <emscripten/emscripten.h>

static int behind = 0; // how far the spin's clock runs behind GLUT's
static int heldAt = 0; // the spin's clock while paused

static int motionClock()
{
    return motionPaused() ? heldAt : glutGet(GLUT_ELAPSED_TIME) - behind;
}

void startMotion()
{
    setElapsedClock(motionClock);
}

void holdMotion(bool paused, int spinAt)
{
    if (paused)
        heldAt = spinAt;
    else if (motionPaused())
        behind = glutGet(GLUT_ELAPSED_TIME) - heldAt;
    holdCreditsColour(paused);
    setMotionPaused(paused);
}

// The page's Pause button.
extern "C" EMSCRIPTEN_KEEPALIVE void wasmSetPaused(int paused)
{
    const bool pause = paused != 0;
    if (pause != motionPaused())
        holdMotion(pause, motionClock());
    tellPageTheState();
}
