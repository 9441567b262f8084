// The viewer's state as the page hears it, each piece named once here, and its link.
// Limits: what the keys, the drag and the pause change; the credits colour and the
// clock are told only in the link of a paused page, where they hold still.
// Depends on: the shared viewer state, scene, credits and link; frame.cpp; the page's
// Module.onStateChanged.
#include "state.h"

#include "credits.h"
#include "frame.h"
#include "scene.h"
#include "view_link.h"
#include "viewer_state.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, jsTellState, (int amount, double radius, double spacing, double overhang, double xRot,
                          double yRot, int style, int paused, const char* link), {
    Module.viewerState = {amount : amount, radius : radius, spacing : spacing, overhang : overhang,
                          xRot : xRot, yRot : yRot, style : style, paused : paused,
                          link : UTF8ToString(link)};
    Module.onStateChanged(Module.viewerState);
});
// clang-format on

void tellPageTheState()
{
    const bool paused = motionPaused();
    const std::string link =
        viewLink({paused, paused ? spinClock() : 0, paused ? creditsFrame() : 0});
    jsTellState(AmountSphere, sphereSize, spacing, vectorLength, xRot, yRot, functionFlag, paused,
                link.c_str());
}
