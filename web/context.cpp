// The window and its WebGL 2 context, made, lost and restored in place; GLUT's clock.
// Limits: one window, the page's canvas, of one size and no title of its own.
// Depends on: emscripten's html5 API; density.cpp, frame.cpp, gl.cpp; the page's canvas,
// callViewer, onNoWebGL2, onContextLost and onContextRestored.
#include "canvas.h"
#include "density.h"
#include "frame.h"
#include "gl.h"

#include <GL/freeglut.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

static int initialWidth = 300, initialHeight = 300; // freeglut's defaults
static unsigned displayMode = GLUT_RGB | GLUT_SINGLE | GLUT_DEPTH;
static double startedAt = 0;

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

// The browser restores only a context whose loss was handled (its default prevented).
// clang-format off
EM_JS(void, jsWatchContext, (const char* selector), {
    const canvas = document.querySelector(UTF8ToString(selector));
    canvas.addEventListener('webglcontextlost', function(e) {
        e.preventDefault();
        Module.callViewer('wasmContextLost', null, [], []);
    });
    canvas.addEventListener('webglcontextrestored', function() {
        Module.callViewer('wasmContextRestored', null, [], []);
    });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void wasmContextLost()
{
    setContextLost(true);
    jsContextLost();
}

extern "C" EMSCRIPTEN_KEEPALIVE void wasmContextRestored()
{
    makeGLObjects();
    jsContextRestored();
    setContextLost(false);
}

int glutCreateWindow(const char*)
{
    sizeForScreen(viewerCanvas);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.alpha = EM_FALSE;
    attributes.depth = (displayMode & GLUT_DEPTH) != 0;
    attributes.stencil = (displayMode & GLUT_STENCIL) != 0;
    attributes.antialias = (displayMode & GLUT_MULTISAMPLE) != 0;
    attributes.enableExtensionsByDefault = EM_FALSE; // only those asked for
    // A browser may have no WebGL 2 interface at all (WebKit with WebGL turned off).
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        jsHasWebGL2() ? emscripten_webgl_create_context(viewerCanvas, &attributes) : 0;
    if (context <= 0) {
        jsNoWebGL2();
        emscripten_exit_with_live_runtime(); // as far as a page without WebGL 2 goes
    }
    emscripten_webgl_make_context_current(context);
    jsWatchContext(viewerCanvas);
    makeGLObjects();
    return 1;
}
