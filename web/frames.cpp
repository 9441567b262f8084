// GLUT's window status in a page: hidden while the page cannot be seen (another tab,
// a minimised browser) or while its WebGL context is lost, fully retained once it
// can draw again; while the page's pause holds the motion (motion.cpp) it asks for
// no frames either, but keys still draw theirs. Supplies glutWindowStatusFunc and
// glutDisplayFunc, replaced at link time: a frame the browser runs after the page
// was hidden (Firefox runs one already asked for) draws nothing, as freeglut draws
// nothing into a hidden window.
// A lost context takes the GL emulation's buffers and programs with it, and the
// emulation cannot make them anew: once the browser restores the context, the page
// starts afresh, carrying the viewer state, the spin's clock, the pause and the
// credits colour over in the tab's session storage (session.js). Depends on
// emscripten's html5 API and GLUT.
#include "credits.h"
#include "motion.h"
#include "viewer_state.h"

#include <GL/freeglut.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

static void (*statusFunc)(int) = nullptr;
static void (*displayFunc)() = nullptr;
static bool pageHidden = false;
static bool contextLost = false;

// The context is lost at once, its event comes a moment later: a frame between the
// two would draw into nothing (and Firefox warns of each extension call).
static bool canDraw()
{
    return !pageHidden && !contextLost &&
           !emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context());
}

// The shell asks for frames while it hears the window is seen.
static void tellStatus()
{
    if (statusFunc)
        statusFunc(canDraw() && !motionPaused ? GLUT_FULLY_RETAINED : GLUT_HIDDEN);
}

static EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*)
{
    pageHidden = e->hidden;
    tellStatus();
    return EM_FALSE;
}

// In session.js.
extern "C" {
void quarnelleShowStatus(const char* text);
void quarnelleSaveSessionAndRestart();
// One piece of state a session carries: its name, where it is and its type.
void quarnelleCarry(const char* name, void* address, const char* type);
// Takes over the session saved, if any, once every piece is named.
void quarnelleTakeOverSession();
void quarnelleSetDisplayFunc(void (*callback)());
void quarnelleStateChanged();
// In programs.js.
int quarnelleProgramsReady();
}

// The spin's clock as a session carries it.
static int carriedClock = 0;

static void carry(const char* name, int* value)
{
    quarnelleCarry(name, value, "i32");
}
static void carry(const char* name, float* value)
{
    quarnelleCarry(name, value, "f32");
}
static void carry(const char* name, double* value)
{
    quarnelleCarry(name, value, "f64");
}
static void carry(const char* name, unsigned char* value)
{
    quarnelleCarry(name, value, "u8");
}

static EM_BOOL lost(int, const void*, void*)
{
    contextLost = true;
    tellStatus();
    quarnelleShowStatus("The graphics context was lost (the graphics driver restarted, or the "
                        "browser took it back). Quarnelle goes on once the browser restores it.");
    return EM_TRUE; // the browser restores only a context whose loss was handled
}

static EM_BOOL restored(int, const void*, void*)
{
    carriedClock = motionClock();
    quarnelleSaveSessionAndRestart();
    return EM_TRUE;
}

static void drawWhenSeen()
{
    if (!canDraw())
        return;
    // Until the page's own programs are linked (programs.js), frames wait: asked
    // for again, not drawn.
    if (!quarnelleProgramsReady()) {
        glutPostRedisplay();
        return;
    }
    beforeFrame();
    displayFunc();
}

// The page's pause button.
extern "C" EMSCRIPTEN_KEEPALIVE void quarnelleSetPaused(int pause)
{
    pauseMotion(pause != 0);
    tellStatus();
    quarnelleStateChanged();
}

void glutDisplayFunc(void (*callback)())
{
    displayFunc = callback;
    quarnelleSetDisplayFunc(callback ? drawWhenSeen : nullptr);
}

void glutWindowStatusFunc(void (*callback)(int))
{
    statusFunc = callback;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, lost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, restored);
    // What a restored context carries over, if this page is its fresh start.
    carry("amount", &AmountSphere);
    carry("radius", &sphereSize);
    carry("spacing", &spacing);
    carry("overhang", &vectorLength);
    carry("xRot", &xRot);
    carry("yRot", &yRot);
    carry("style", &functionFlag);
    carry("r", &r);
    carry("g", &g);
    carry("b", &b);
    carry("count", &count);
    carry("paused", &motionPaused);
    carry("clock", &carriedClock);
    quarnelleTakeOverSession(); // or the clock at 0, not paused
    startMotion(carriedClock, motionPaused != 0);
    quarnelleStateChanged();
}
