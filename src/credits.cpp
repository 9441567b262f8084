#include "credits.h"

#include "bitmap_font.h"
#include "credits_line.h"
#include "screen_scale.h"

#include <GL/freeglut.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

unsigned char r = 255;
unsigned char g = 0;
unsigned char b = 0;
int count = 0;

// The line's first glyph starts this far in from the window's right edge.
static const int creditsInset = 250;

static bool creditsHeld = false;

void holdCreditsColour(bool held)
{
    creditsHeld = held;
}

void stepCreditsColour()
{
    if (creditsHeld)
        return;
    if (count <= 999) {
        count++;
        return;
    }
    // Red, yellow, green, blue, magenta and back to red, 255 steps a leg.
    if (r == 255 && g != 255 && b == 0)
        g++;
    else if (g == 255 && r != 0)
        r--;
    else if (r == 0 && g != 0) {
        g--;
        b++;
    } else if (b == 255 && r != 255)
        r++;
    else if (r == 255 && b != 0)
        b--;
}

// From the start, 1000 frames of red, then the cycle of 1275 over and over: the frames
// stepped, as far as the colour shows, are one of 2275.
int creditsFrame()
{
    if (count <= 999)
        return count;
    const unsigned char now[3] = {r, g, b};
    setCreditsFrame(1000);
    for (int frame = 1000; frame < 2275; frame++) {
        if (r == now[0] && g == now[1] && b == now[2])
            return frame;
        stepCreditsColour();
    }
    r = now[0]; // a colour off the cycle, which no frame sets
    g = now[1];
    b = now[2];
    return 1000;
}

void setCreditsFrame(int frame)
{
    const bool held = creditsHeld;
    creditsHeld = false;
    r = 255;
    g = 0;
    b = 0;
    count = 0;
    for (int i = 0; i < frame; i++)
        stepCreditsColour();
    creditsHeld = held;
}

// The line's text; the squares kept for it are built from it once a size.
static const char creditsText[] = "Created by Vantrel Oskaby";

// The line's squares as glBitmap would draw GLUT's 9-by-15 font, each lit bit of a
// glyph a square of the scale's device pixels, its corners on the nearest device pixel:
// the raster position in the viewer's own pixels, in a window of w by h device pixels;
// glyph bits from the bottom row up, most significant bit first; each glyph's lower
// left corner the raster position less the font's origin, rounded down. Kept until the
// window's size or the scale changes, and drawn in one call.
static struct {
    int w = -1, h = -1;
    double scale = 0;
    GLsizei vertices = 0;
    GLint corners[(sizeof creditsText - 1) * 16 * 16 * 8]; // four a lit bit, glyphs up to 16 by 16
} line;

// Baseline just above the font's height.
static const double creditsBaseline = fgFontFixed9x15.Height + 1;

// Where glRasterPos would be invalid, GL draws nothing of the text.
static bool lineFits(int w, int h, double scale)
{
    return w / scale - creditsInset >= 0 && creditsBaseline <= h / scale;
}

static void buildLine(int w, int h, double scale)
{
    char text[256];
    std::snprintf(text, sizeof text, "%s", creditsText);
    line.w = -1; // kept only once built to the end (web: a call can fail part way)
    line.vertices = 0;
    const SFG_Font& font = fgFontFixed9x15;
    double x = w / scale - creditsInset;
    const double y = creditsBaseline;
    const auto device = [scale](double v) { return static_cast<GLint>(std::lround(v * scale)); };
    for (const char* c = text; *c; c++) {
        const GLubyte* face = font.Characters[static_cast<unsigned char>(*c)];
        const int width = std::min<int>(face[0], 16), bytes = (width + 7) / 8;
        // w / scale may come back a hair under the whole pixel it stands for.
        const double left = std::floor(x - font.xorig + 1e-6);
        const double bottom = std::floor(y - font.yorig + 1e-6);
        for (int row = 0; row < font.Height; row++)
            for (int col = 0; col < width; col++)
                if (face[1 + row * bytes + col / 8] & (0x80 >> (col % 8))) {
                    const GLint x0 = device(left + col), y0 = device(bottom + row),
                                x1 = device(left + col + 1), y1 = device(bottom + row + 1);
                    const GLint square[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
                    std::copy(square, square + 8, line.corners + line.vertices * 2);
                    line.vertices += 4;
                }
        x += width;
    }
    line.w = w;
    line.h = h;
    line.scale = scale;
}

void showCredits()
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int w = viewport[2];
    const int h = viewport[3];
    // A window with no area shows nothing, and glOrtho would reject its extent.
    const double scale = screenScale();
    if (w <= 0 || h <= 0 || !lineFits(w, h, scale))
        return;

    // One unit per device pixel, origin at the lower left corner.
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, w, 0.0, h, -1.0, 1.0);

    if (w != line.w || h != line.h || scale != line.scale)
        buildLine(w, h, scale);
    if (line.vertices > 0)
        drawCreditsLine({creditsText, static_cast<int>(std::lround(w / scale)) - creditsInset,
                         static_cast<int>(creditsBaseline), scale, line.corners, line.vertices});

    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
