// The viewer's state as the page hears it.
// Supplies: tellPageTheState (state.h), which sets Module.viewerState and calls the
// page's Module.onStateChanged with it.
// Each piece is named once, here: the page says it in words and names its pause
// button from it, and the tests read it.
// Limits: what the keys and the pause change; the credits colour and the clock move
// by themselves and are not told.
// Depends on: the shared viewer state, pause.cpp; the page's Module.onStateChanged
// (shell.html).
#include "state.h"

#include "pause.h"
#include "viewer_state.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, jsTellState, (int amount, double radius, double spacing, double overhang, double xRot,
                          double yRot, int style, int paused), {
    Module.viewerState = {amount : amount, radius : radius, spacing : spacing, overhang : overhang,
                          xRot : xRot, yRot : yRot, style : style, paused : paused};
    Module.onStateChanged(Module.viewerState);
});
// clang-format on

void tellPageTheState()
{
    jsTellState(AmountSphere, sphereSize, spacing, vectorLength, xRot, yRot, functionFlag,
                motionPaused);
}
