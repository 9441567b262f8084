// The viewer in a page, started.
// Supplies: startPage (page.h), the one call that starts everything the page adds to
// the program, once the shared code has set up its window; wasmSetPaused, the page's
// Pause button.
// Limits: starts once a page; a restored context starts the page afresh (session.cpp).
// Depends on: the rest of this folder.
#include "page.h"

#include "density.h"
#include "frames.h"
#include "keys.h"
#include "motion.h"
#include "session.h"

#include <emscripten/emscripten.h>

void startPage()
{
    const int clock = takeOverSession();
    startMotion(clock, motionPaused != 0);
    followDensity();
    watchPage();
    watchKeys();
    showKeyButtons();
    tellPageTheState();
}

extern "C" EMSCRIPTEN_KEEPALIVE void wasmSetPaused(int pause)
{
    pauseMotion(pause != 0);
    tellWindowStatus();
    tellPageTheState();
}
