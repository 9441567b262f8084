// The pointer in a page: the primary pointer on the canvas (a mouse's main button, one
// finger, a pen) as GLUT's mouse and motion callbacks, at the drawing buffer's pixels as
// the desktop gives the screen's, so that the shared code cannot tell the two apart. The
// pointer is captured as it goes down, so a drag that leaves the canvas goes on until it
// ends; the page hears the state once, as a drag that turned the lattice ends.
// Limits: the primary pointer alone, as GLUT's left button: no other button, no second
// finger, no wheel, no hover.
// Depends on: emscripten (EM_JS); the shared viewer state; state.cpp; the page's
// callViewer, and its canvas, whose CSS sets touch-action: none, so that a drag there
// scrolls nothing.
#include "pointer.h"

#include "state.h"
#include "viewer_state.h"

#include <GL/freeglut.h>
#include <emscripten/emscripten.h>

static void (*mouseFunc)(int, int, int, int) = nullptr;
static void (*motionFunc)(int, int) = nullptr;
static float xRotAtPress = 0, yRotAtPress = 0;

// Positions in the buffer's pixels, from the canvas's top left corner.
// clang-format off
EM_JS(void, jsWatchPointer, (const char* selector), {
    const canvas = document.querySelector(UTF8ToString(selector));
    let held = null;
    const send = function(name, e) {
        const box = canvas.getBoundingClientRect();
        const x = Math.floor((e.clientX - box.left) * canvas.width / box.width);
        const y = Math.floor((e.clientY - box.top) * canvas.height / box.height);
        Module.callViewer(name, null, ['number', 'number'], [x, y]);
    };
    canvas.addEventListener('pointerdown', function(e) {
        if (!e.isPrimary || e.button !== 0 || held !== null)
            return;
        held = e.pointerId;
        canvas.setPointerCapture(e.pointerId);
        send('wasmPointerDown', e);
    });
    canvas.addEventListener('pointermove', function(e) {
        if (e.pointerId === held)
            send('wasmPointerMoved', e);
    });
    const end = function(e) {
        if (e.pointerId !== held)
            return;
        held = null;
        send('wasmPointerUp', e);
    };
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture'])
        canvas.addEventListener(type, end);
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void wasmPointerDown(int x, int y)
{
    xRotAtPress = xRot;
    yRotAtPress = yRot;
    if (mouseFunc)
        mouseFunc(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
}

extern "C" EMSCRIPTEN_KEEPALIVE void wasmPointerMoved(int x, int y)
{
    if (motionFunc)
        motionFunc(x, y);
}

// A screen reader hears the new state once, not once a degree.
extern "C" EMSCRIPTEN_KEEPALIVE void wasmPointerUp(int x, int y)
{
    if (mouseFunc)
        mouseFunc(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
    if (xRot != xRotAtPress || yRot != yRotAtPress)
        tellPageTheState();
}

void glutMouseFunc(void (*callback)(int, int, int, int))
{
    mouseFunc = callback;
}

void glutMotionFunc(void (*callback)(int, int))
{
    motionFunc = callback;
}

void watchPointer(const char* canvas)
{
    jsWatchPointer(canvas);
}
