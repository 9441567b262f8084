#include "drag.h"

#include "screen_scale.h"
#include "viewer_state.h"
#include "window.h"

#include <GL/freeglut.h>
#include <cmath>

const double degreesPerPixel = 180.0 / windowWidth;
const double dragSlop = 8.0; // GTK's drag threshold

// The drag under way, in the viewer's own pixels (the screen's over its scale), so that
// the same movement of the hand turns the lattice as far at any scale.
static struct {
    bool held = false;    // the primary button is down
    bool turning = false; // and has moved past the slop since
    double pressX = 0, pressY = 0;
    double lastX = 0, lastY = 0; // where the last turn left the pointer
} drag;

void mouse(int button, int state, int x, int y)
{
    if (button != GLUT_LEFT_BUTTON)
        return;
    drag.held = state == GLUT_DOWN;
    drag.turning = false;
    drag.pressX = drag.lastX = x / screenScale();
    drag.pressY = drag.lastY = y / screenScale();
}

bool applyMotion(int x, int y)
{
    if (!drag.held)
        return false;
    const double vx = x / screenScale();
    const double vy = y / screenScale();
    // Past the slop the turn starts from where the button went down, so no pixel of
    // the drag is lost to it.
    if (!drag.turning && std::hypot(vx - drag.pressX, vy - drag.pressY) <= dragSlop)
        return false;
    drag.turning = true;
    // Right turns as Left does, down as Up does; stored as the keys store them.
    yRot = static_cast<float>(yRot + (vx - drag.lastX) * degreesPerPixel);
    xRot = static_cast<float>(xRot + (vy - drag.lastY) * degreesPerPixel);
    drag.lastX = vx;
    drag.lastY = vy;
    return true;
}

void motion(int x, int y)
{
    if (applyMotion(x, y))
        glutPostRedisplay();
}
