// The screen's pixel density: the canvas's drawing buffer follows its CSS box and the
// screen's density, while GLUT's reshape still hears the window in CSS pixels.
// Limits: the buffer from the window's size to four times it, within what GL draws.
// Depends on: emscripten; gl.cpp; the page's callViewer.
#include "density.h"

#include "gl.h"
#include "screen_scale.h"

#include <GL/freeglut.h>
#include <algorithm>
#include <emscripten/emscripten.h>

static void (*reshapeFunc)(int, int) = nullptr;
static const char* canvas = nullptr;
static int windowWidth = 0, windowHeight = 0, widestBuffer = 0;
static double scale = 1.0; // the buffer's pixels to the window's

// The buffer for the canvas's CSS box on this screen, within the window's size and the
// widest: its width, or 0 while the canvas has no box.
EM_JS(int, jsFitBuffer, (const char* selector, int width, int height, int widest), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const box = canvas.getBoundingClientRect().width;
    if (!box)
        return 0;
    const bufferWidth = Math.min(Math.max(Math.round(box * devicePixelRatio), width), widest);
    const bufferHeight = Math.round(bufferWidth * height / width);
    if (canvas.width !== bufferWidth || canvas.height !== bufferHeight) {
        canvas.width = bufferWidth;
        canvas.height = bufferHeight;
    }
    return bufferWidth;
});

// Whenever the box or the density may have changed (a rotated phone, a zoomed page, a
// window moved to another screen).
EM_JS(void, jsWatchScreen, (), {
    const changed = function() { Module.callViewer('wasmScreenChanged', null, [], []); };
    const watchResolution = function() {
        matchMedia('(resolution: ' + devicePixelRatio + 'dppx)').addEventListener('change', function() {
            changed();
            watchResolution();
        }, {once : true});
    };
    window.addEventListener('resize', changed);
    watchResolution();
});

// Says whether the buffer's scale changed.
static bool fitBuffer()
{
    const int width = jsFitBuffer(canvas, windowWidth, windowHeight, widestBuffer);
    const double fitted = width ? static_cast<double>(width) / windowWidth : scale;
    if (fitted == scale)
        return false;
    scale = fitted;
    setDeviceScale(scale);
    return true;
}

static void reshape()
{
    if (reshapeFunc)
        reshapeFunc(windowWidth, windowHeight);
}

void resendWindowSize()
{
    fitBuffer();
    reshape();
}

extern "C" EMSCRIPTEN_KEEPALIVE void wasmScreenChanged()
{
    if (!fitBuffer())
        return;
    reshape();
    glutPostRedisplay();
}

void sizeForScreen(const char* selector)
{
    canvas = selector;
    windowWidth = glutGet(GLUT_INIT_WINDOW_WIDTH);
    windowHeight = glutGet(GLUT_INIT_WINDOW_HEIGHT);
    widestBuffer = 4 * windowWidth;
    fitBuffer();
}

void followDensity()
{
    GLint largest[2];
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    widestBuffer =
        std::min({widestBuffer, largest[0], largest[1] * windowWidth / windowHeight});
    fitBuffer();
    reshape();
    jsWatchScreen();
}

// The buffer's pixels to the window's: the credits line's font takes as many.
double screenScale()
{
    return scale;
}

void glutReshapeFunc(void (*callback)(int, int))
{
    reshapeFunc = callback;
}
