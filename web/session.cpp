// The viewer's state as the page sees it.
// Supplies: takeOverSession, tellPageTheState and restartWithSession (session.h).
// Each piece of the state is named once, below, with its address and type: the page
// hears it by those names after each change (Module.onStateChanged), and a restored
// WebGL context carries it over in the tab's session storage. A lost context takes
// the GL emulation's buffers and programs with it, and the emulation cannot make them
// anew, so the page starts afresh with the viewer state, the spin's clock, the pause
// and the credits colour as they were.
// Limits: the session lives as long as the tab; nothing is kept between visits.
// Depends on: the shared viewer state and credits, motion.cpp; sessionStorage and the
// page's Module.onStateChanged (shell.html).
#include "session.h"

#include "credits.h"
#include "motion.h"
#include "viewer_state.h"

#include <emscripten/emscripten.h>

// The spin's clock as a session carries it.
static int carriedClock = 0;

// One piece of the state: its name, where it is, and the heap view of its type.
EM_JS(void, jsNameState, (const char* name, const void* address, const char* type), {
    const fields = Module.viewerStateFields = Module.viewerStateFields || [];
    fields.push({name : UTF8ToString(name), address : address, type : UTF8ToString(type)});
});

// The state by the names given; the heap views are looked up each time, since memory
// growth replaces them.
EM_JS(void, jsTellState, (), {
    const heaps = {i32 : HEAP32, f32 : HEAPF32, f64 : HEAPF64, u8 : HEAPU8};
    const state = {};
    for (const f of Module.viewerStateFields) {
        const heap = heaps[f.type];
        state[f.name] = heap[f.address / heap.BYTES_PER_ELEMENT];
    }
    Module.viewerState = state;
    Module.onStateChanged(state);
});

EM_JS(void, jsTakeOverSession, (), {
    const saved = sessionStorage.getItem('quarnelle');
    if (!saved)
        return;
    sessionStorage.removeItem('quarnelle');
    const state = JSON.parse(saved);
    const heaps = {i32 : HEAP32, f32 : HEAPF32, f64 : HEAPF64, u8 : HEAPU8};
    for (const f of Module.viewerStateFields) {
        const heap = heaps[f.type];
        heap[f.address / heap.BYTES_PER_ELEMENT] = state[f.name];
    }
});

EM_JS(void, jsSaveSessionAndRestart, (), {
    sessionStorage.setItem('quarnelle', JSON.stringify(Module.viewerState));
    location.reload();
});

static void name(const char* name, int* value)
{
    jsNameState(name, value, "i32");
}
static void name(const char* name, float* value)
{
    jsNameState(name, value, "f32");
}
static void name(const char* name, double* value)
{
    jsNameState(name, value, "f64");
}
static void name(const char* name, unsigned char* value)
{
    jsNameState(name, value, "u8");
}

int takeOverSession()
{
    name("amount", &AmountSphere);
    name("radius", &sphereSize);
    name("spacing", &spacing);
    name("overhang", &vectorLength);
    name("xRot", &xRot);
    name("yRot", &yRot);
    name("style", &functionFlag);
    name("r", &r);
    name("g", &g);
    name("b", &b);
    name("count", &count);
    name("paused", &motionPaused);
    name("clock", &carriedClock);
    jsTakeOverSession();
    return carriedClock;
}

void tellPageTheState()
{
    jsTellState();
}

void restartWithSession()
{
    carriedClock = motionClock();
    jsTellState();
    jsSaveSessionAndRestart();
}
