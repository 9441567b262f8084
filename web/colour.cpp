#include "colour.h"

#include <GL/gl.h>

static float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

void setColour(float r, float g, float b, float a)
{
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
