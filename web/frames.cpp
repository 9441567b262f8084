// Frames in a page: drawn only while the page can draw.
// Supplies: glutDisplayFunc and glutWindowStatusFunc, replaced at link time;
// watchPage, which starts watching the page's visibility and its WebGL context;
// tellWindowStatus, for the pause.
// The shell hears GLUT's window status: hidden while the page cannot be seen (another
// tab, a minimised browser), while its WebGL context is lost, or while the page's
// pause holds the motion (motion.cpp); fully retained otherwise. It asks for frames
// only while it hears the window is seen, but a frame the browser runs after the page
// was hidden (Firefox runs one already asked for) draws nothing here, as freeglut draws
// nothing into a hidden window. Frames wait, asked for again, until the page's own
// programs are linked (programs.js). A lost context is said on the page; once the
// browser restores it, the page starts afresh with the state carried (session.cpp).
// Limits: a page that is seen but scrolled out of view still draws.
// Depends on: emscripten's html5 API and GLUT; programs.js; the page's
// Module.onCannotDraw (shell.html).
#include "frames.h"

#include "motion.h"
#include "session.h"

#include <GL/freeglut.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

static void (*statusFunc)(int) = nullptr;
static void (*displayFunc)() = nullptr;
static bool pageHidden = false;
static bool contextLost = false;

// In programs.js: whether every program of the page's own is linked.
extern "C" int jsProgramsReady();

using DisplayCallback = void (*)();
EM_JS(void, jsSetDisplayFunc, (DisplayCallback callback), { GLUT.displayFunc = callback; });

EM_JS(void, jsWatchContext, (), {
    Module.canvas.addEventListener('webglcontextlost', function(e) {
        e.preventDefault(); /* the browser restores only a context whose loss was handled */
        _wasmContextLost();
    });
    Module.canvas.addEventListener('webglcontextrestored', function() { _wasmContextRestored(); });
});

EM_JS(void, jsSayContextLost, (), {
    Module.onCannotDraw('The graphics context was lost (the graphics driver restarted, or the ' +
                        'browser took it back). Quarnelle goes on once the browser restores it.');
});

// The context is lost at once, its event comes a moment later: a frame between the two
// would draw into nothing (and Firefox warns of each extension call).
static bool canDraw()
{
    return !pageHidden && !contextLost &&
           !emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context());
}

void tellWindowStatus()
{
    if (statusFunc)
        statusFunc(canDraw() && !motionPaused ? GLUT_FULLY_RETAINED : GLUT_HIDDEN);
}

static EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*)
{
    pageHidden = e->hidden;
    tellWindowStatus();
    return EM_FALSE;
}

extern "C" EMSCRIPTEN_KEEPALIVE void wasmContextLost()
{
    contextLost = true;
    tellWindowStatus();
    jsSayContextLost();
}

extern "C" EMSCRIPTEN_KEEPALIVE void wasmContextRestored()
{
    restartWithSession();
}

static void drawWhenSeen()
{
    if (!canDraw())
        return;
    if (!jsProgramsReady()) {
        glutPostRedisplay();
        return;
    }
    beforeFrame();
    displayFunc();
}

void glutDisplayFunc(void (*callback)())
{
    displayFunc = callback;
    jsSetDisplayFunc(callback ? drawWhenSeen : nullptr);
}

void glutWindowStatusFunc(void (*callback)(int))
{
    statusFunc = callback;
}

void watchPage()
{
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    jsWatchContext();
}
