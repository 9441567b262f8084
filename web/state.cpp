// The viewer's state as the page hears it, each piece named once here.
// Limits: what the keys and the pause change; the credits colour and the clock are not told.
// Depends on: the shared viewer state; frame.cpp; the page's Module.onStateChanged.
#include "state.h"

#include "frame.h"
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
                motionPaused());
}
