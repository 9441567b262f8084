// Character keys by the character typed, whatever the keyboard layout: emscripten's
// GLUT maps key codes through a US table instead, so that "!" would arrive as "1".
// Special keys (arrows, pages, Home) stay with emscripten's GLUT.
#include <GL/freeglut.h>
#include <cstring>
#include <emscripten/html5.h>

static void (*keyboardFunc)(unsigned char, int, int) = nullptr;

static EM_BOOL keyPressed(int, const EmscriptenKeyboardEvent* e, void*)
{
    // The key of a keypress is the character typed, or "Enter".
    unsigned char ch;
    if (e->key[0] && !e->key[1])
        ch = static_cast<unsigned char>(e->key[0]);
    else if (std::strcmp(e->key, "Enter") == 0)
        ch = '\r';
    else
        return EM_FALSE;
    if (!keyboardFunc || e->ctrlKey || e->altKey || e->metaKey)
        return EM_FALSE;
    keyboardFunc(ch, 0, 0);
    return EM_TRUE;
}

void glutKeyboardFunc(void (*callback)(unsigned char, int, int))
{
    keyboardFunc = callback;
    emscripten_set_keypress_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyPressed);
}
