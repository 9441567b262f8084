#include "gl_window.h"

#include "scene.h"
#include "shell.h"
#include "screen/wait.h"
#include "screen/xclient.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <cstdlib>

static int window = 0;

// freeglut closes its display from an exit handler it registers in glutInit, before
// the GL driver is loaded, so it runs after the driver's own exit-time teardown; then
// llvmpipe (Mesa 25) compiles the context's unfinished work on a torn-down LLVM and
// crashes. Registered once the driver is loaded, this runs first, while it is whole.
static void closeTestWindow()
{
    glutExit();
}

void openTestWindow(int width, int height)
{
    if (!window) {
        int argc = 1;
        char name[] = "quarnelle-test";
        char* argv[] = {name, nullptr};
        glutInitWindowSize(width, height);
        glutInitWindowPosition(0, 0);
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        window = glutCreateWindow("Quarnelle test");
        std::atexit(closeTestWindow);
        // Frames are drawn by the tests themselves, not by the event loop.
        glutDisplayFunc([] {});
        glutReshapeFunc([](int, int) {});
        initRendering();
        // Until its first swap Mesa keeps drawing at the size the window was created
        // with, whatever size the window takes later.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glutSwapBuffers();
    }
    // Until the server holds the new size, as glutGet asks it.
    glutReshapeWindow(width, height);
    waitUntil(
        [&] {
            glutMainLoopEvent();
            return glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height;
        },
        10000, 5);
    resize(width, height);
}

Image readFront()
{
    // What the X server shows in the window, not what GL thinks its front buffer is.
    glFinish();
    Display* dpy = glXGetCurrentDisplay();
    const GLXDrawable win = glXGetCurrentDrawable();
    XSync(dpy, False);
    XWindowAttributes attrs;
    XGetWindowAttributes(dpy, win, &attrs);
    return grabWindow(dpy, win, attrs.width, attrs.height);
}

Image drawnFrame()
{
    display();
    return readFront();
}

float readDepth(int x, int y)
{
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    float d = -1.0f;
    glReadPixels(x, vp[3] - 1 - y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
}

double windowDepth(double zEye)
{
    // Column-major: clip z and w of the point (0, 0, zEye, 1).
    GLdouble p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    const double clipZ = p[10] * zEye + p[14];
    const double clipW = p[11] * zEye + p[15];
    return (clipZ / clipW + 1.0) / 2.0;
}

MatrixState matrixState()
{
    MatrixState m{};
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &m.modelviewDepth);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &m.projectionDepth);
    glGetIntegerv(GL_MATRIX_MODE, &m.mode);
    glGetDoublev(GL_MODELVIEW_MATRIX, m.modelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, m.projection.data());
    return m;
}
