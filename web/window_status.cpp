// GLUT's window status in a page: hidden while the page cannot be seen (another tab,
// a minimised browser) or while its WebGL context is lost, fully retained once it
// can draw again. Supplies glutWindowStatusFunc and glutDisplayFunc, replaced at link
// time: a frame the browser runs after the page was hidden (Firefox runs one already
// asked for) draws nothing, as freeglut draws nothing into a hidden window.
// A lost context takes the GL emulation's buffers and programs with it, and the
// emulation cannot make them anew: once the browser restores the context, the page
// starts afresh, carrying the viewer state, the spin's clock and the credits colour
// over in the tab's session storage (session.js). Depends on emscripten's html5 API
// and GLUT.
#include "credits.h"
#include "viewer_state.h"

#include <GL/freeglut.h>
#include <emscripten/html5.h>

static void (*statusFunc)(int) = nullptr;
static void (*displayFunc)() = nullptr;
static bool pageHidden = false;
static bool contextLost = false;

static bool canDraw()
{
    return !pageHidden && !contextLost;
}

static void tellStatus()
{
    if (statusFunc)
        statusFunc(canDraw() ? GLUT_FULLY_RETAINED : GLUT_HIDDEN);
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
}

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
    quarnelleSaveSessionAndRestart();
    return EM_TRUE;
}

static void drawWhenSeen()
{
    if (canDraw())
        displayFunc();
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
    quarnelleTakeOverSession();
}
