#include "colour.h"

#include <GL/gl.h>
#include <algorithm>

static float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
static bool colourSet = false;

void setColour(float r, float g, float b, float a)
{
    // The emulation hands every colour to WebGL. Each marker sets its grey again,
    // which changes nothing while markers are drawn by instancing: no call for it.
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
