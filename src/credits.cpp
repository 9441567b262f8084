#include "credits.h"

#include <GL/freeglut.h>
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

void showCredits()
{
    char text[256];
    std::snprintf(text, sizeof text, "Created by Vantrel Oskaby");

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport); // web: in CSS pixels, whatever the density
    const int w = viewport[2];
    const int h = viewport[3];
    // A window with no area shows nothing, and glOrtho would reject its extent.
    if (w <= 0 || h <= 0)
        return;

    // One unit per pixel, origin at the lower left corner.
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, w, 0.0, h, -1.0, 1.0);

    // Baseline just above the font's height. (web: the font drawn as squares, one a
    // lit bit, in place of these three.)
    glRasterPos2i(w - creditsInset, glutBitmapHeight(GLUT_BITMAP_9_BY_15) + 1);
    glutBitmapString(GLUT_BITMAP_9_BY_15, reinterpret_cast<const unsigned char*>(text));

    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
