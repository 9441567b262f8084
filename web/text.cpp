// GLUT's 9-by-15 bitmap font for a GL without glRasterPos and glBitmap: each lit bit a
// square, put where glBitmap would put its fragment, drawn unlit in one draw.
// Limits: the 9-by-15 font alone; the text is not clipped glyph by glyph.
// Depends on: freeglut's font data (fg_font_data.c), gl.cpp.
#include "bitmap_font.h"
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
    GLfloat modelview[16], projection[16];
    GLint vp[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, vp);
    const double given[4] = {static_cast<double>(x), static_cast<double>(y), 0, 1};
    double eye[4], clip[4];
    transform(modelview, given, eye);
    transform(projection, eye, clip);
    const double w = clip[3];
    raster.valid =
        w > 0 && std::fabs(clip[0]) <= w && std::fabs(clip[1]) <= w && std::fabs(clip[2]) <= w;
    raster.x = static_cast<float>(vp[0] + (clip[0] / w + 1.0) * vp[2] / 2.0);
    raster.y = static_cast<float>(vp[1] + (clip[1] / w + 1.0) * vp[3] / 2.0);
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
    // position less the font's origin, rounded down; each corner on the nearest device
    // pixel.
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
                    const GLfloat x0 = toDevicePixels(left + col),
                                  y0 = toDevicePixels(bottom + row),
                                  x1 = toDevicePixels(left + col + 1),
                                  y1 = toDevicePixels(bottom + row + 1);
                    squares.insert(squares.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
                }
        x += width;
    }
    raster.x = x;

    drawSquares(squares, raster.colour);
}
