// The page's buttons for the viewer's keys, in the pairs the keys go in: a character or
// a special key by GLUT's code, and what it does; a shifted twin has none of its own.
// The logic tests hold this table to the keys that act.
#pragma once

#include <GL/freeglut.h>

struct KeyButton {
    char character;    // the character typed, or 0 for a special key
    int special;       // GLUT_KEY_*, for a special key
    const char* does;  // what it does, after the key's name
    const char* label; // shown in place of the key's name, where that is long
};

inline constexpr KeyButton keyButtons[][2] = {
    {{'1', 0, "fewer spheres", nullptr}, {'2', 0, "more spheres", nullptr}},
    {{'-', 0, "smaller spheres", nullptr}, {'+', 0, "larger spheres", nullptr}},
    {{'z', 0, "closer together", nullptr}, {'x', 0, "further apart", nullptr}},
    {{'a', 0, "shorter arrows", nullptr}, {'s', 0, "longer arrows", nullptr}},
    {{0, GLUT_KEY_LEFT, "turn", "\u2190"}, {0, GLUT_KEY_RIGHT, "turn back", "\u2192"}},
    {{0, GLUT_KEY_UP, "tilt", "\u2191"}, {0, GLUT_KEY_DOWN, "tilt back", "\u2193"}},
    {{0, GLUT_KEY_PAGE_UP, "wire frame", nullptr}, {0, GLUT_KEY_PAGE_DOWN, "solid", nullptr}},
    {{0, GLUT_KEY_HOME, "back to the start", nullptr}, {}},
};
