#include "controls.h"

#include "viewer_state.h"

#include <GL/freeglut.h>

void applyKey(unsigned char ch)
{
    // The steps are doubles; the float members are widened, changed and rounded back,
    // and compared as floats against the double guards.
    switch (ch) {
    case '1':
    case '!':
        if (AmountSphere > 2)
            AmountSphere -= 2;
        break;
    case '2':
    case '"':
        if (AmountSphere <= 9)
            AmountSphere += 2;
        break;
    case '+':
    case '=':
        sphereSize += 0.1;
        break;
    case '-':
    case '_':
        if (sphereSize > 0.1)
            sphereSize -= 0.1;
        break;
    case 'a':
    case 'A':
        vectorLength = static_cast<float>(vectorLength - 0.05);
        break;
    case 's':
    case 'S':
        vectorLength = static_cast<float>(vectorLength + 0.05);
        break;
    case 'x':
    case 'X':
        spacing = static_cast<float>(spacing + 0.1);
        break;
    case 'z':
    case 'Z':
        if (spacing >= 0.1)
            spacing = static_cast<float>(spacing - 0.1);
        break;
    default:
        break;
    }

    // Keep the shafts from reaching backwards through the sphere, also when the
    // radius shrinks under an overhang that is already negative.
    if (-sphereSize > vectorLength)
        vectorLength = static_cast<float>(-sphereSize);
}

void key(unsigned char ch, int, int)
{
    applyKey(ch);
    glutPostRedisplay();
}

// No clamp and no redisplay here: the idle callback brings the next frame anyway.
void special(int code, int, int)
{
    switch (code) {
    case GLUT_KEY_LEFT:
        yRot += 1.0f;
        break;
    case GLUT_KEY_RIGHT:
        yRot -= 1.0f;
        break;
    case GLUT_KEY_UP:
        xRot += 1.0f;
        break;
    case GLUT_KEY_DOWN:
        xRot -= 1.0f;
        break;
    case GLUT_KEY_PAGE_UP:
        functionFlag = 1;
        break;
    case GLUT_KEY_PAGE_DOWN:
        functionFlag = 0;
        break;
    case GLUT_KEY_HOME:
        resetViewerState();
        break;
    default:
        break;
    }
}
