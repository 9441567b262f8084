// GLUT's 9-by-15 bitmap font, for a GL without glRasterPos and glBitmap.
// Supplies: glRasterPos2i, glutBitmapString and glutBitmapHeight, replaced at link
// time, and GLUT_BITMAP_9_BY_15's font record.
// Each lit bit of a glyph becomes a one-pixel square, put where glBitmap would put its
// fragment, and the squares are drawn unlit in one draw (gl.h).
// Limits: the 9-by-15 font alone; the raster position is clipped as GL clips it, but
// the text is not clipped at the window's edge glyph by glyph.
// Depends on: freeglut's font data (fg_font_data.c), gl.cpp, density.cpp.
#include "bitmap_font.h"
#include "density.h"
#include "gl.h"

#include <GL/freeglut.h>
#include <cmath>
#include <cstdio>
#include <vector>

extern "C" {
extern SFG_Font fgFontFixed9x15;
void* glutBitmap9By15 = &fgFontFixed9x15;
}

// The raster position in window coordinates, whether it is valid, and the colour it
// took when it was set.
static struct {
    bool valid;
    float x, y;
    float colour[4];
} raster;

extern "C" void glRasterPos2i(GLint x, GLint y)
{
    GLfloat mv[16], pr[16];
    GLint vp[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    glGetFloatv(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    float eye[4], clip[4];
    for (int row = 0; row < 4; row++)
        eye[row] = mv[row] * x + mv[4 + row] * y + mv[12 + row];
    for (int row = 0; row < 4; row++)
        clip[row] =
            pr[row] * eye[0] + pr[4 + row] * eye[1] + pr[8 + row] * eye[2] + pr[12 + row] * eye[3];
    const float w = clip[3];
    raster.valid =
        w > 0 && std::fabs(clip[0]) <= w && std::fabs(clip[1]) <= w && std::fabs(clip[2]) <= w;
    raster.x = vp[0] + (clip[0] / w + 1.0f) * vp[2] / 2.0f;
    raster.y = vp[1] + (clip[1] / w + 1.0f) * vp[3] / 2.0f;
    const float* c = currentColour();
    std::copy(c, c + 4, raster.colour);
}

static const SFG_Font* fontOf(void* font)
{
    if (font == GLUT_BITMAP_9_BY_15)
        return &fgFontFixed9x15;
    std::fprintf(stderr, "quarnelle: only the 9-by-15 bitmap font is built in\n");
    return nullptr;
}

int glutBitmapHeight(void* fontID)
{
    const SFG_Font* font = fontOf(fontID);
    return font ? font->Height : 0;
}

void glutBitmapString(void* fontID, const unsigned char* string)
{
    const SFG_Font* font = fontOf(fontID);
    if (!font || !string || !raster.valid)
        return;

    // Squares of one of the program's pixels: glyph bits run from the bottom row up,
    // most significant bit first, and each glyph's lower left corner is the raster
    // position less the font's origin, rounded down. On a screen of more device pixels,
    // each corner is put on the nearest device pixel: at a whole scale (two, three)
    // every bit is a square of that many pixels a side, at any other the squares differ
    // by a pixel at most, and no edge is ever blurred.
    const double scale = deviceScale();
    const auto device = [scale](float v) { return static_cast<GLfloat>(std::round(v * scale)); };
    std::vector<GLfloat> squares;
    float x = raster.x;
    for (; *string; string++) {
        const GLubyte* face = font->Characters[*string];
        const int width = face[0];
        const int bytes = (width + 7) / 8;
        // The position comes back through the matrices a hair off the whole pixel
        // it named; the hair is not a pixel.
        const float left = std::floor(x - font->xorig + 1e-3f);
        const float bottom = std::floor(raster.y - font->yorig + 1e-3f);
        for (int row = 0; row < font->Height; row++)
            for (int col = 0; col < width; col++)
                if (face[1 + row * bytes + col / 8] & (0x80 >> (col % 8))) {
                    const GLfloat x0 = device(left + col), y0 = device(bottom + row),
                                  x1 = device(left + col + 1), y1 = device(bottom + row + 1);
                    squares.insert(squares.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
                }
        x += width;
    }
    raster.x = x;

    drawSquares(squares, raster.colour);
}
