// Frames in a page: begun, gated and ended here.
// Supplies: glutDisplayFunc, glutIdleFunc, glutWindowStatusFunc, glutPostRedisplay,
// glutSwapBuffers and glutMainLoop, replaced at link time; tellWindowStatus
// (frame.h).
// A frame is asked of the browser (requestAnimationFrame) only while one is wanted: a
// redisplay posted, or an idle callback set. It is drawn only while the page can
// draw: seen (not another tab, not a minimised browser), its context whole, and its
// programs linked; a frame the browser runs after the page was hidden (Firefox runs
// one already asked for) draws nothing, as freeglut draws nothing into a hidden
// window. It begins with the pause's hold on the credits (pause.cpp) and ends at
// glutSwapBuffers, where the markers placed are drawn. The shell hears GLUT's window
// status: hidden while the page is hidden, its context lost, or its motion paused,
// fully retained otherwise; so it asks for frames only while they would show
// something new.
// Limits: a page that is seen but scrolled out of view still draws. GLUT's loop never
// returns, as freeglut's does not.
// Depends on: emscripten's html5 API; context.cpp, gl.cpp, pause.cpp.
#include "frame.h"

#include "context.h"
#include "gl.h"
#include "pause.h"

#include <GL/freeglut.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

static void (*displayFunc)() = nullptr;
static void (*idleFunc)() = nullptr;
static void (*statusFunc)(int) = nullptr;
static bool redisplayPosted = false;
static bool frameAsked = false;
static bool pageHidden = false;

static bool canDraw()
{
    return !pageHidden && contextWhole();
}

static EM_BOOL animationFrame(double, void*);

static void askForFrame()
{
    if (frameAsked || !canDraw() || !(redisplayPosted || idleFunc))
        return;
    frameAsked = true;
    emscripten_request_animation_frame(animationFrame, nullptr);
}

static EM_BOOL animationFrame(double, void*)
{
    frameAsked = false;
    if (!canDraw())
        return EM_FALSE;
    if (redisplayPosted && displayFunc && programsLinked()) {
        redisplayPosted = false;
        beforeFrame();
        displayFunc();
    }
    if (idleFunc)
        idleFunc();
    askForFrame();
    return EM_FALSE;
}

void tellWindowStatus()
{
    if (statusFunc)
        statusFunc(canDraw() && !motionPaused ? GLUT_FULLY_RETAINED : GLUT_HIDDEN);
    askForFrame();
}

static EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*)
{
    pageHidden = e->hidden;
    tellWindowStatus();
    return EM_FALSE;
}

void glutDisplayFunc(void (*callback)())
{
    displayFunc = callback;
}

void glutIdleFunc(void (*callback)())
{
    idleFunc = callback;
    askForFrame();
}

void glutWindowStatusFunc(void (*callback)(int))
{
    statusFunc = callback;
}

void glutPostRedisplay()
{
    redisplayPosted = true;
    askForFrame();
}

// The page shows the frame once its callback returns.
void glutSwapBuffers()
{
    drawPlacements();
}

void glutMainLoop()
{
    EmscriptenVisibilityChangeEvent now;
    if (emscripten_get_visibility_status(&now) == EMSCRIPTEN_RESULT_SUCCESS)
        pageHidden = now.hidden;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    redisplayPosted = true;
    tellWindowStatus();
    emscripten_exit_with_live_runtime(); // the browser's frames from here on
}
