// The screen's pixel density in a page.
// Supplies: glutReshapeFunc, replaced at link time; followDensity, which starts
// following the screen, and deviceScale (density.h), for the viewport and the text
// (gl.cpp, text.cpp); wasmBufferResized, which the page calls.
// The canvas's drawing buffer is its CSS box times the screen's devicePixelRatio, so
// that a screen of two or three device pixels to a CSS pixel gets a sharp picture; it
// follows a rotated phone, a zoomed page and a window moved to another screen. The
// program still sees its window in CSS pixels, 640 by 480 at the canvas's full size:
// GLUT's reshape hears that size, the viewport it sets is scaled to the buffer
// (gl.cpp), and reading it back gives it unscaled, so the projection, the lattice and the
// credits line stand where they stand on the desktop.
// Limits: the buffer is never smaller than the window the program asked for (on a
// narrow screen of one device pixel to a CSS pixel the browser reduces the whole
// picture smoothly, which shows more than a picture drawn small), and at most four
// device pixels to a CSS pixel, and what GL can draw (GL_MAX_VIEWPORT_DIMS): beyond
// four only a zoom asks for more, and each step costs the square of it in pixels. The
// lines of a wire frame stay one device pixel wide: WebGL draws no wider ones.
// Depends on: gl.cpp; the page's canvas (Module.canvas).
#include "density.h"

#include <GL/freeglut.h>
#include <algorithm>
#include <cmath>
#include <emscripten/emscripten.h>

static void (*reshapeFunc)(int, int) = nullptr;
static double scale = 1.0; // device pixels to the program's pixels

// The buffer from the canvas's CSS box and the density, now and whenever either
// changes; the page hears the new size once the buffer has it.
EM_JS(void, jsFollowDensity, (int width, int height, int most), {
    const canvas = Module.canvas;
    const fit = function() {
        const box = canvas.getBoundingClientRect().width;
        if (!box)
            return;
        const bufferWidth = Math.min(Math.max(Math.round(box * devicePixelRatio), width), most);
        const bufferHeight = Math.round(bufferWidth * height / width);
        if (canvas.width === bufferWidth && canvas.height === bufferHeight)
            return;
        canvas.width = bufferWidth;
        canvas.height = bufferHeight;
        _wasmBufferResized(bufferWidth, bufferHeight);
    };
    const watchResolution = function() {
        matchMedia('(resolution: ' + devicePixelRatio + 'dppx)').addEventListener('change', function() {
            fit();
            watchResolution();
        }, {once : true});
    };
    window.addEventListener('resize', fit);
    watchResolution();
    fit();
});

static int windowWidth()
{
    return glutGet(GLUT_INIT_WINDOW_WIDTH);
}

static int windowHeight()
{
    return glutGet(GLUT_INIT_WINDOW_HEIGHT);
}

extern "C" EMSCRIPTEN_KEEPALIVE void wasmBufferResized(int width, int)
{
    scale = static_cast<double>(width) / windowWidth();
    if (reshapeFunc)
        reshapeFunc(windowWidth(), windowHeight());
    glutPostRedisplay();
}

void followDensity()
{
    GLint largest[2];
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    const int most =
        std::min({4 * windowWidth(), largest[0], largest[1] * windowWidth() / windowHeight()});
    scale = 1.0;
    if (reshapeFunc)
        reshapeFunc(windowWidth(), windowHeight());
    jsFollowDensity(windowWidth(), windowHeight(), most);
}

double deviceScale()
{
    return scale;
}

void glutReshapeFunc(void (*callback)(int, int))
{
    reshapeFunc = callback;
}
