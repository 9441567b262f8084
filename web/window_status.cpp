// GLUT's window status in a page: hidden while the page cannot be seen (another tab,
// a minimised browser), fully retained once it can again.
#include <GL/freeglut.h>
#include <emscripten/html5.h>

static void (*statusFunc)(int) = nullptr;

static EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*)
{
    if (statusFunc)
        statusFunc(e->hidden ? GLUT_HIDDEN : GLUT_FULLY_RETAINED);
    return EM_FALSE;
}

void glutWindowStatusFunc(void (*callback)(int))
{
    statusFunc = callback;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
}
