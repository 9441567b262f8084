// The view in the page's address: the link the page opens with, and each the address
// changes to (its fragment, "#size=3&radius=0.6"), followed from the next frame on. The
// page writes the address itself as the state changes (shell.html, from the link
// state.cpp tells it).
// Limits: the fragment's first linkLongest characters are read, the rest set aside.
// Depends on: the shared link and credits; pause.cpp, state.cpp; the page's callViewer
// and Module.onLinkNote.
#include "link.h"

#include "credits.h"
#include "pause.h"
#include "state.h"
#include "view_link.h"

#include <GL/freeglut.h>
#include <emscripten/emscripten.h>
#include <string>
#include <vector>

// One character past the most that is read, so that the C++ knows the link was cut,
// and never the whole of a fragment of megabytes on the wasm stack.
// clang-format off
EM_JS(void, jsFollowAddress, (int longest), {
    const follow = function() {
        let link = location.hash.slice(1, longest + 2);
        try {
            link = decodeURIComponent(link);
        } catch (e) {
            // as it stands: its malformed parts are set aside
        }
        Module.callViewer('wasmFollowLink', null, ['string'], [link]);
    };
    window.addEventListener('hashchange', follow);
    follow();
});
EM_JS(void, jsLinkNote, (const char* part, const char* taken), {
    Module.onLinkNote(UTF8ToString(part), UTF8ToString(taken));
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void wasmFollowLink(const char* text)
{
    std::vector<LinkNote> notes;
    const LinkedMotion motion = followLink(text, false, notes);
    if (motion.paused)
        setCreditsFrame(motion.creditsFrame);
    holdMotion(motion.paused, motion.spinAt);
    for (const LinkNote& note : notes)
        jsLinkNote(note.part.c_str(), note.taken.c_str());
    glutPostRedisplay();
    tellPageTheState();
}

void followAddress()
{
    jsFollowAddress(static_cast<int>(linkLongest));
}
