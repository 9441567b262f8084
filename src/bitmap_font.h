/* A bitmap font as freeglut's font data defines it (its internal SFG_Font), and its
 * 9-by-15 font, whose glyphs' bits the credits line draws: freeglut's library holds it
 * on the desktop, and the web build compiles it in from freeglut's source. */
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

#ifdef __cplusplus
extern "C" {
#endif
extern SFG_Font fgFontFixed9x15;
#ifdef __cplusplus
}
#endif

#endif
