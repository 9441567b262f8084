// Frames in a page: asked of the browser while one is wanted, drawn while the page can
// draw, each once the GPU has finished the last; the one record of what keeps it from it.
// Limits: GLUT's loop never returns.
// Depends on: emscripten's html5 API; gl.cpp; the page's canvas (canvas.h),
// Module.callViewer and Module.onProgramsRejected.
#include "frame.h"

#include "canvas.h"
#include "gl.h"

#include <GL/freeglut.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <string>

static void (*displayFunc)() = nullptr;
static void (*idleFunc)() = nullptr;
static void (*statusFunc)(int) = nullptr;
static void (*afterFrame)() = nullptr; // once, as the next frame drawn ends
static bool redisplayPosted = false;
static bool frameAsked = false;
// Frames asked for before a fault are let go by: the one asked after it takes over.
static int frameAskedSince = 0;

// What keeps the page from drawing, and its programs' state.
static struct {
    bool hidden = false; // another tab in front, a minimised browser
    bool unseen = false; // the canvas scrolled out of view
    bool lost = false;   // the context, until the browser restores it
    bool paused = false; // the page's pause: only frames asked for are drawn
    Programs programs = Programs::Linking;
} page;

EM_JS(void, jsProgramsRejected, (const char* log), { Module.onProgramsRejected(UTF8ToString(log)); });

static bool canDraw()
{
    // The context is lost at once and its event comes a moment later: a frame between
    // the two would draw into nothing (and Firefox warns of each call).
    return !page.hidden && !page.unseen && !page.lost && page.programs != Programs::Rejected &&
           !emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context());
}

// clang-format off
EM_JS(void, jsAskForFrame, (int since), {
    requestAnimationFrame(function() {
        Module.callViewer('wasmAnimationFrame', 'number', ['number'], [since]);
    });
});
// clang-format on

static void askForFrame()
{
    if (frameAsked || !canDraw() || !(redisplayPosted || idleFunc))
        return;
    frameAsked = true;
    jsAskForFrame(frameAskedSince);
}

// The shell hears the window hidden while the page cannot draw or is paused, so that
// it asks for frames only while they would show something new.
static void tellWindowStatus()
{
    if (statusFunc)
        statusFunc(canDraw() && !page.paused ? GLUT_FULLY_RETAINED : GLUT_HIDDEN);
    askForFrame();
}

// Asked of the GL once a frame until it says; a rejected program stops the page.
static bool programsLinked()
{
    if (page.programs == Programs::Linking) {
        std::string log;
        page.programs = linkPrograms(log);
        if (page.programs == Programs::Rejected) {
            jsProgramsRejected(log.c_str());
            tellWindowStatus();
        }
    }
    return page.programs == Programs::Linked;
}

// Says whether it drew.
extern "C" EMSCRIPTEN_KEEPALIVE int wasmAnimationFrame(int askedSince)
{
    if (askedSince != frameAskedSince)
        return 0;
    frameAsked = false;
    if (!canDraw())
        return 0;
    const bool draws = redisplayPosted && displayFunc && programsLinked() && lastFrameFinished();
    if (draws) {
        redisplayPosted = false;
        displayFunc();
        if (void (*then)() = afterFrame) {
            afterFrame = nullptr;
            then();
        }
    }
    if (idleFunc)
        idleFunc();
    askForFrame();
    return draws;
}

// A frame, or a call between frames, failed part way: the next frame draws anew.
void frameFailed()
{
    frameAskedSince++;
    frameAsked = false;
    redisplayPosted = true;
    askForFrame();
}

// clang-format off
EM_JS(int, jsWatchPage, (const char* selector), {
    document.addEventListener('visibilitychange', function() {
        Module.callViewer('wasmPageHidden', null, ['number'], [document.hidden ? 1 : 0]);
    });
    new IntersectionObserver(function(entries) {
        const inView = entries[entries.length - 1].isIntersecting;
        Module.callViewer('wasmCanvasInView', null, ['number'], [inView ? 1 : 0]);
    }).observe(document.querySelector(UTF8ToString(selector)));
    return document.hidden ? 1 : 0;
});
// clang-format on

// Another tab in front, or a minimised browser.
extern "C" EMSCRIPTEN_KEEPALIVE void wasmPageHidden(int hidden)
{
    page.hidden = hidden != 0;
    tellWindowStatus();
}

// A canvas out of view draws nothing, as a hidden page does, and draws again at once.
extern "C" EMSCRIPTEN_KEEPALIVE void wasmCanvasInView(int inView)
{
    page.unseen = !inView;
    tellWindowStatus();
}

void setContextLost(bool lost)
{
    page.lost = lost;
    if (!lost) {
        page.programs = Programs::Linking;
        redisplayPosted = true; // the picture is gone with the context, paused or not
    }
    tellWindowStatus();
}

void afterNextFrame(void (*then)())
{
    afterFrame = then;
}

void setMotionPaused(bool paused)
{
    page.paused = paused;
    tellWindowStatus();
}

bool motionPaused()
{
    return page.paused;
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
    endFrame();
}

void glutMainLoop()
{
    page.hidden = jsWatchPage(viewerCanvas) != 0;
    redisplayPosted = true;
    tellWindowStatus();
    emscripten_exit_with_live_runtime(); // the browser's frames from here on
}
