// What moves by itself in the page, and its pause.
// Supplies: startMotion and beforeFrame (pause.h); the spin's clock, through the
// shared scene's clock hook; wasmSetPaused, the page's Pause button.
// The pause is the page's own control, which the desktop program has not. While
// paused the clock stands and the credits colour steps no further; keys still act.
// Play goes on from where the motion stopped. The shell hears the window hidden while
// paused (frame.cpp), so it asks for no frames but those a key asks for.
// Limits: the credits colour steps once a frame drawn, as on the desktop, so its pace
// follows the browser's frames.
// Depends on: the shared scene and credits, GLUT's clock; frame.cpp, state.cpp.
#include "pause.h"

#include "credits.h"
#include "frame.h"
#include "scene.h"
#include "state.h"

#include <GL/freeglut.h>
#include <emscripten/emscripten.h>

int motionPaused = 0;
static int behind = 0; // how far the spin's clock runs behind GLUT's
static int heldAt = 0; // the spin's clock while paused

// The credits as they stood before the frame last drawn, and as they are held.
struct Credits {
    unsigned char r, g, b;
    int count;
};
static Credits beforeLast, held;

static Credits credits()
{
    return {r, g, b, count};
}

static int motionClock()
{
    return motionPaused ? heldAt : glutGet(GLUT_ELAPSED_TIME) - behind;
}

void startMotion()
{
    beforeLast = held = credits();
    setElapsedClock(motionClock);
}

static void pauseMotion(bool pause)
{
    if (pause == (motionPaused != 0))
        return;
    if (pause) {
        heldAt = motionClock();
        held = beforeLast;
    } else {
        behind = glutGet(GLUT_ELAPSED_TIME) - heldAt;
    }
    motionPaused = pause;
}

void beforeFrame()
{
    if (motionPaused) {
        r = held.r;
        g = held.g;
        b = held.b;
        count = held.count;
    }
    beforeLast = credits();
}

extern "C" EMSCRIPTEN_KEEPALIVE void wasmSetPaused(int pause)
{
    pauseMotion(pause != 0);
    tellWindowStatus();
    tellPageTheState();
}
