// Colours as the fixed-function GL sets them for lit shapes.
// Supplies: glColor3f and glColor3ub, replaced at link time; setColour and
// currentColour (colour.h).
// The browser's GL emulation ignores colour tracking, so every colour set for the
// scene also sets the front material's ambient and diffuse reflectance, as
// GL_COLOR_MATERIAL would. A colour set again unchanged costs no WebGL call: each
// marker sets its grey again, which changes nothing while markers are drawn by
// instancing.
// Limits: tracks GL_COLOR_MATERIAL's default mode alone (ambient and diffuse, front).
// Depends on: the GL emulation's glColor4f and glMaterialfv.
#include "colour.h"

#include <GL/gl.h>
#include <algorithm>

static float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
static bool colourSet = false;

void setColour(float r, float g, float b, float a)
{
    const float wanted[4] = {r, g, b, a};
    if (colourSet && std::equal(wanted, wanted + 4, colour))
        return;
    colourSet = true;
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = a;
    glColor4f(r, g, b, a);
    glMaterialfv(GL_FRONT, GL_AMBIENT, colour);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, colour);
}

const float* currentColour()
{
    return colour;
}

// The colour calls the viewer makes, in place of the emulation's own.
extern "C" void glColor3f(GLfloat r, GLfloat g, GLfloat b)
{
    setColour(r, g, b, 1.0f);
}

extern "C" void glColor3ub(GLubyte r, GLubyte g, GLubyte b)
{
    setColour(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}
