// The page's buttons for the viewer's keys, in the pairs the keys go in: a character or
// a special key by GLUT's code, and what it does in a phone user's words; a shifted twin
// has none of its own. The logic tests hold this table to the keys that act.
#pragma once

#include <GL/freeglut.h>

struct KeyButton {
    char character;     // the character typed, or 0 for a special key
    int special;        // GLUT_KEY_*, for a special key
    const char* does;   // what it does: the button's words, or its name beside a symbol
    const char* symbol; // shown in place of the words, where the key is a direction
};

inline constexpr KeyButton keyButtons[][2] = {
    {{'1', 0, "Fewer spheres", nullptr}, {'2', 0, "More spheres", nullptr}},
    {{'-', 0, "Smaller spheres", nullptr}, {'+', 0, "Larger spheres", nullptr}},
    {{'z', 0, "Closer together", nullptr}, {'x', 0, "Further apart", nullptr}},
    {{'a', 0, "Shorter arrows", nullptr}, {'s', 0, "Longer arrows", nullptr}},
    {{0, GLUT_KEY_LEFT, "Turn left", "\u2190"}, {0, GLUT_KEY_RIGHT, "Turn right", "\u2192"}},
    {{0, GLUT_KEY_UP, "Tilt up", "\u2191"}, {0, GLUT_KEY_DOWN, "Tilt down", "\u2193"}},
    {{0, GLUT_KEY_PAGE_UP, "Wire frame", nullptr}, {0, GLUT_KEY_PAGE_DOWN, "Solid", nullptr}},
    {{0, GLUT_KEY_HOME, "Start again", nullptr}, {}},
};
