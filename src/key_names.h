// The special keys the viewer acts on, by GLUT's code: the name a browser gives each
// (KeyboardEvent.key), which the page, its buttons and the reference cases write, and
// the name the README and the man page give it.
#pragma once

#include <GL/freeglut.h>

struct SpecialKeyName {
    int code;
    const char* name;    // as a browser names the key
    const char* written; // as the docs write it
};

inline constexpr SpecialKeyName specialKeyNames[] = {
    {GLUT_KEY_LEFT, "ArrowLeft", "Left"},     {GLUT_KEY_RIGHT, "ArrowRight", "Right"},
    {GLUT_KEY_UP, "ArrowUp", "Up"},           {GLUT_KEY_DOWN, "ArrowDown", "Down"},
    {GLUT_KEY_PAGE_UP, "PageUp", "Page Up"},  {GLUT_KEY_PAGE_DOWN, "PageDown", "Page Down"},
    {GLUT_KEY_HOME, "Home", "Home"},
};
