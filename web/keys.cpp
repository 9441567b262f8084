// Keys in a page: characters by the character typed, special keys by the key's name,
// and a button for each key; they act only while the focus is in the viewer.
// Limits: no key releases; the pointer is pointer.cpp's.
// Depends on: emscripten (EM_JS); state.cpp; the page's callViewer, focusInViewer and
// onKeyButton.
#include "keys.h"

#include "key_buttons.h"
#include "key_names.h"
#include "state.h"

#include <GL/freeglut.h>
#include <cstring>
#include <emscripten/emscripten.h>

static void (*keyboardFunc)(unsigned char, int, int) = nullptr;
static void (*specialFunc)(int, int, int) = nullptr;

EM_JS(int, jsFocusInViewer, (), { return Module.focusInViewer() ? 1 : 0; });

// clang-format off
EM_JS(void, jsAddKeyButton, (int pair, const char* key, const char* does, const char* symbol,
                             const char* written), {
    Module.onKeyButton(pair, UTF8ToString(key), UTF8ToString(does), symbol ? UTF8ToString(symbol) : null,
                       UTF8ToString(written));
});
// clang-format on

static void typeCharacter(int ch)
{
    if (!keyboardFunc)
        return;
    keyboardFunc(static_cast<unsigned char>(ch), 0, 0);
    tellPageTheState();
}

// The desktop's next frame comes from the idle callback; a paused page has none, so a
// special key asks for it.
static void pressSpecialKey(int code)
{
    if (!specialFunc)
        return;
    specialFunc(code, 0, 0);
    glutPostRedisplay();
    tellPageTheState();
}

// Each says whether the key is the viewer's: its default, for the page, is prevented.
// clang-format off
EM_JS(void, jsWatchKeys, (), {
    const watch = function(type, call) {
        window.addEventListener(type, function(e) {
            const modified = e.ctrlKey || e.altKey || e.metaKey;
            if (Module.callViewer(call, 'number', ['string', 'number'], [e.key, modified ? 1 : 0]))
                e.preventDefault();
        }, true);
    };
    watch('keypress', 'wasmKeyPressed');
    watch('keydown', 'wasmKeyDown');
});
// clang-format on

// The key of a keypress is the character typed, or "Enter".
extern "C" EMSCRIPTEN_KEEPALIVE int wasmKeyPressed(const char* key, int modified)
{
    int ch;
    if (key[0] && !key[1])
        ch = static_cast<unsigned char>(key[0]);
    else if (std::strcmp(key, "Enter") == 0)
        ch = '\r';
    else
        return 0;
    if (modified || !jsFocusInViewer())
        return 0;
    typeCharacter(ch);
    // Enter and the space bar still press a focused button.
    return ch != '\r' && ch != ' ';
}

// GLUT's code for a special key, by its name; 0 for none.
static int specialKey(const char* name)
{
    for (const SpecialKeyName& k : specialKeyNames)
        if (std::strcmp(name, k.name) == 0)
            return k.code;
    return 0;
}

static const SpecialKeyName* specialKeyName(int code)
{
    for (const SpecialKeyName& k : specialKeyNames)
        if (k.code == code)
            return &k;
    return nullptr;
}

extern "C" EMSCRIPTEN_KEEPALIVE int wasmKeyDown(const char* key, int modified)
{
    const int code = specialKey(key);
    if (!code || modified || !jsFocusInViewer())
        return 0;
    pressSpecialKey(code);
    return 1; // the viewer's, not the page's to scroll
}

// A key by the name a browser gives it ("1", "+", "ArrowLeft"), as the page's buttons
// press it.
extern "C" EMSCRIPTEN_KEEPALIVE void wasmPressKey(const char* name)
{
    if (name[0] && !name[1])
        typeCharacter(static_cast<unsigned char>(name[0]));
    else if (const int code = specialKey(name))
        pressSpecialKey(code);
}

void glutKeyboardFunc(void (*callback)(unsigned char, int, int))
{
    keyboardFunc = callback;
}

void glutSpecialFunc(void (*callback)(int, int, int))
{
    specialFunc = callback;
}

void watchKeys()
{
    jsWatchKeys();
}

void showKeyButtons()
{
    int pair = 0;
    for (const auto& buttons : keyButtons) {
        for (const KeyButton& b : buttons) {
            if (!b.does)
                continue;
            const char character[2] = {b.character, 0};
            const SpecialKeyName* special = specialKeyName(b.special);
            const char* key = b.character ? character : special->name;
            const char* written = b.character ? character : special->written;
            jsAddKeyButton(pair, key, b.does, b.symbol, written);
        }
        pair++;
    }
}
