/* A bitmap font as freeglut's font data defines it, for that data's own compile
 * (through freeglut_shim.h) and for the web build's text, which reads it. */
#ifndef QUARNELLE_BITMAP_FONT_H
#define QUARNELLE_BITMAP_FONT_H

#include <GL/gl.h>

typedef struct tagSFG_Font {
    char* Name;
    int Quantity;
    int Height;
    const GLubyte** Characters;
    float xorig, yorig;
} SFG_Font;

#endif
