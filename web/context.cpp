// The window and its WebGL 2 context.
// Supplies: glutInit, glutInitWindowSize, glutInitWindowPosition, glutInitDisplayMode,
// glutCreateWindow, glutReshapeWindow and glutGet, replaced at link time;
// contextWhole (context.h).
// The window is the page's canvas: its CSS box takes the size the program asks of
// GLUT, and density.cpp sizes its drawing buffer. Its context is WebGL 2, with what
// GLUT's display mode asks for (a depth buffer, multisampling); where none can be had
// the page says why and the viewer goes no further. A lost context stops the frames
// (frame.cpp) and the page says so; once the browser restores it, gl.cpp makes its
// programs and buffers again from what it holds, and the frames go on where they were.
// GLUT's clock reads the page's Date.now, from glutInit on.
// Limits: one window; glutReshapeWindow does nothing, since the canvas has one size;
// no title of the window's own (the page's is Quarnelle).
// Depends on: emscripten's html5 API; gl.cpp, frame.cpp; the page's canvas (#canvas)
// and its Module.onWindowSize, onNoWebGL2, onContextLost and onContextRestored
// (shell.html).
#include "context.h"

#include "frame.h"
#include "gl.h"

#include <GL/freeglut.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

static const char* const canvas = "#canvas";
static int initialWidth = 300, initialHeight = 300; // freeglut's defaults
static unsigned displayMode = GLUT_RGB | GLUT_SINGLE | GLUT_DEPTH;
static double startedAt = 0;
static EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
static bool lost = false;

EM_JS(void, jsWindowSize, (int width, int height), { Module.onWindowSize(width, height); });
EM_JS(int, jsHasWebGL2, (), { return typeof WebGL2RenderingContext !== 'undefined'; });
EM_JS(void, jsNoWebGL2, (), { Module.onNoWebGL2(); });
EM_JS(void, jsContextLost, (), { Module.onContextLost(); });
EM_JS(void, jsContextRestored, (), { Module.onContextRestored(); });

void glutInit(int*, char**)
{
    startedAt = emscripten_date_now();
}

void glutInitWindowSize(int width, int height)
{
    initialWidth = width;
    initialHeight = height;
}

void glutInitWindowPosition(int, int) {}

void glutInitDisplayMode(unsigned int mode)
{
    displayMode = mode;
}

void glutReshapeWindow(int, int) {}

int glutGet(GLenum query)
{
    switch (query) {
    case GLUT_INIT_WINDOW_WIDTH:
        return initialWidth;
    case GLUT_INIT_WINDOW_HEIGHT:
        return initialHeight;
    case GLUT_ELAPSED_TIME:
        return static_cast<int>(emscripten_date_now() - startedAt);
    default:
        return 0;
    }
}

bool contextWhole()
{
    // The context is lost at once, its event comes a moment later: a frame between the
    // two would draw into nothing (and Firefox warns of each call).
    return context > 0 && !lost && !emscripten_is_webgl_context_lost(context);
}

// The browser restores only a context whose loss was handled: true says it was.
static EM_BOOL contextLost(int, const void*, void*)
{
    lost = true;
    tellWindowStatus();
    jsContextLost();
    return EM_TRUE;
}

static EM_BOOL contextRestored(int, const void*, void*)
{
    lost = false;
    makeGLObjects();
    jsContextRestored();
    tellWindowStatus();
    glutPostRedisplay();
    return EM_TRUE;
}

int glutCreateWindow(const char*)
{
    jsWindowSize(initialWidth, initialHeight);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.alpha = EM_FALSE;
    attributes.depth = (displayMode & GLUT_DEPTH) != 0;
    attributes.stencil = (displayMode & GLUT_STENCIL) != 0;
    attributes.antialias = (displayMode & GLUT_MULTISAMPLE) != 0;
    attributes.enableExtensionsByDefault = EM_FALSE; // only those asked for
    // A browser may have no WebGL 2 interface at all (WebKit with WebGL turned off).
    context = jsHasWebGL2() ? emscripten_webgl_create_context(canvas, &attributes) : 0;
    if (context <= 0) {
        jsNoWebGL2();
        emscripten_exit_with_live_runtime(); // as far as a page without WebGL 2 goes
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_webglcontextlost_callback(canvas, nullptr, EM_FALSE, contextLost);
    emscripten_set_webglcontextrestored_callback(canvas, nullptr, EM_FALSE, contextRestored);
    makeGLObjects();
    return 1;
}
