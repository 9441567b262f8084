// Keys in a page. Supplies glutKeyboardFunc and glutSpecialFunc, replaced at link
// time. Characters act by the character typed, whatever the keyboard layout:
// emscripten's GLUT maps key codes through a US table instead, so that "!" would
// arrive as "1". Special keys act by the key's name (arrows, Page Up and Down, Home).
// The page's buttons (shell.html) type the same keys through the same calls, for
// devices without a keyboard. Keys act only while the focus is in the viewer (its
// canvas, which has it from the start, or its buttons), so that a key typed into
// anything else on the page, or by speech input, changes nothing by chance. After
// each key the page hears that the state changed (session.js). Depends on
// emscripten's html5 API and GLUT.
#include <GL/freeglut.h>
#include <cstring>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

static void (*keyboardFunc)(unsigned char, int, int) = nullptr;
static void (*specialFunc)(int, int, int) = nullptr;

// In session.js.
extern "C" {
int quarnelleFocusInViewer();
void quarnelleStateChanged();
}

static void typeCharacter(int ch)
{
    if (!keyboardFunc)
        return;
    keyboardFunc(static_cast<unsigned char>(ch), 0, 0);
    quarnelleStateChanged();
}

// The desktop's next frame comes from the idle callback; a paused page has none, so a
// special key asks for it.
static void pressSpecialKey(int code)
{
    if (!specialFunc)
        return;
    specialFunc(code, 0, 0);
    glutPostRedisplay();
    quarnelleStateChanged();
}

static EM_BOOL keyPressed(int, const EmscriptenKeyboardEvent* e, void*)
{
    // The key of a keypress is the character typed, or "Enter".
    int ch;
    if (e->key[0] && !e->key[1])
        ch = static_cast<unsigned char>(e->key[0]);
    else if (std::strcmp(e->key, "Enter") == 0)
        ch = '\r';
    else
        return EM_FALSE;
    if (e->ctrlKey || e->altKey || e->metaKey || !quarnelleFocusInViewer())
        return EM_FALSE;
    typeCharacter(ch);
    // Enter and the space bar still press a focused button.
    return ch != '\r' && ch != ' ';
}

static const struct {
    const char* name;
    int code;
} specialKeys[] = {
    {"ArrowLeft", GLUT_KEY_LEFT}, {"ArrowUp", GLUT_KEY_UP},     {"ArrowRight", GLUT_KEY_RIGHT},
    {"ArrowDown", GLUT_KEY_DOWN}, {"PageUp", GLUT_KEY_PAGE_UP}, {"PageDown", GLUT_KEY_PAGE_DOWN},
    {"Home", GLUT_KEY_HOME},
};

// GLUT's code for a special key, by its name; 0 for none.
static int specialKey(const char* name)
{
    for (const auto& k : specialKeys)
        if (std::strcmp(name, k.name) == 0)
            return k.code;
    return 0;
}

static EM_BOOL keyDown(int, const EmscriptenKeyboardEvent* e, void*)
{
    const int code = specialKey(e->key);
    if (!code || e->ctrlKey || e->altKey || e->metaKey || !quarnelleFocusInViewer())
        return EM_FALSE;
    pressSpecialKey(code);
    return EM_TRUE; // the viewer's, not the page's to scroll
}

// A key by the name a browser gives it ("1", "+", "ArrowLeft"), as the page's
// buttons press it.
extern "C" EMSCRIPTEN_KEEPALIVE void quarnellePressKey(const char* name)
{
    if (name[0] && !name[1])
        typeCharacter(static_cast<unsigned char>(name[0]));
    else if (const int code = specialKey(name))
        pressSpecialKey(code);
}

void glutKeyboardFunc(void (*callback)(unsigned char, int, int))
{
    keyboardFunc = callback;
    emscripten_set_keypress_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyPressed);
}

void glutSpecialFunc(void (*callback)(int, int, int))
{
    specialFunc = callback;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyDown);
}
