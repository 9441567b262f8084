// The credits line as each platform draws it, once the shared code has placed it: the
// desktop's in desktop/credits_line.cpp, the page's in web/credits_line.cpp.
#pragma once

#include <GL/gl.h>

// The text, GL's raster position for its first glyph in the viewer's own pixels (the
// window's at scale 1), the screen's scale, and the line's squares: each lit bit of
// the 9-by-15 font a square of the scale's device pixels, four corners each, in the
// device pixels of an orthographic projection of one unit a device pixel, the current
// matrices.
struct CreditsLine {
    const char* text;
    int rasterX, rasterY;
    double scale;
    const GLint* corners;
    GLsizei vertices;
};

// Draws the line in the current colour.
void drawCreditsLine(const CreditsLine& line);
