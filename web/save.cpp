// Save picture: the next frame, as drawn at the drawing buffer's pixels, credits line
// and all, as a PNG the page hands the browser to download, named for what it shows.
// Limits: the canvas's own PNG (toBlob), taken as the frame ends, before the browser
// shows it and clears it; a paused page draws the same frame again for it.
// Depends on: emscripten (EM_JS); the shared viewer state; frame.cpp; the page's
// canvas, callViewer and Module.onPictureSaved.
#include "canvas.h"
#include "frame.h"
#include "viewer_state.h"

#include <GL/freeglut.h>
#include <emscripten/emscripten.h>
#include <string>

// clang-format off
EM_JS(void, jsSaveCanvas, (const char* selector, const char* name), {
    const file = UTF8ToString(name);
    document.querySelector(UTF8ToString(selector)).toBlob(function(png) {
        Module.onPictureSaved(png, file);
    }, 'image/png');
});
// clang-format on

static void saveFrame()
{
    const std::string n = std::to_string(AmountSphere);
    const std::string name =
        "quarnelle-" + n + "x" + n + "x" + n + (functionFlag == 1 ? "-wire" : "") + ".png";
    jsSaveCanvas(viewerCanvas, name.c_str());
}

// The page's Save picture button.
extern "C" EMSCRIPTEN_KEEPALIVE void wasmSavePicture()
{
    afterNextFrame(saveFrame);
    glutPostRedisplay();
}
