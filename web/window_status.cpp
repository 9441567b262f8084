// GLUT's window status in a page: hidden while the page cannot be seen (another tab,
// a minimised browser) or while its WebGL context is lost, fully retained once it
// can draw again. Supplies glutWindowStatusFunc, replaced at link time.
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
static bool pageHidden = false;
static bool contextLost = false;

static void tellStatus()
{
    if (statusFunc)
        statusFunc(pageHidden || contextLost ? GLUT_HIDDEN : GLUT_FULLY_RETAINED);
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
// Names the state a session carries, and takes over the one saved, if any.
void quarnelleTakeOverSession(int* amount, double* radius, float* spacing, float* overhang,
                              float* xRot, float* yRot, int* style, unsigned char* r,
                              unsigned char* g, unsigned char* b, int* count);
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

void glutWindowStatusFunc(void (*callback)(int))
{
    statusFunc = callback;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, lost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, restored);
    // The state a restored context carried over, if this page is its fresh start.
    quarnelleTakeOverSession(&AmountSphere, &sphereSize, &spacing, &vectorLength, &xRot, &yRot,
                             &functionFlag, &r, &g, &b, &count);
}
