#include "shell.h"

#include "controls.h"
#include "drag.h"
#include "glut_options.h"
#include "scene.h"
#include "window.h"

#include <GL/freeglut.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

static const GLfloat light_ambient[] = {0.0f, 0.0f, 0.0f, 1.0f};
static const GLfloat light_diffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
static const GLfloat light_specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
static const GLfloat light_position[] = {1.0f, 1.0f, 1.0f, 0.0f}; // directional

static const GLfloat mat_ambient[] = {0.7f, 0.7f, 0.7f, 1.0f};
static const GLfloat mat_diffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
static const GLfloat mat_specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
static const GLfloat high_shininess[] = {100.0f};

// Far clipping distance; nothing changes it.
static float qfar = 100.0f;

// Frames are drawn only while the driver can draw into the window at all, and asked
// for only while they can also be seen. freeglut draws none in a hidden or fully
// covered window, and without an idle callback its loop sleeps until the next event
// instead of spinning.
static bool windowSeen = true;
static bool windowDrawable = true;

Frustum frustumFor(int width, int height)
{
    // A zero height makes the ratio infinite or NaN: the projection is then
    // degenerate, but nothing can be seen in a window that has no height anyway.
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    if (ratio > 0.5f)
        return {-ratio, ratio, -1.0, 1.0, 2.0, qfar};
    return {-1.0, 1.0, -1.0 / ratio, 1.0 / ratio, 2.0, qfar};
}

bool driverCanDraw(int width, int height)
{
    // Mesa's llvmpipe pads the drawable to 64-pixel tiles and crashes drawing once
    // its colour buffer reaches 4 GiB: 65535x16320 draws, 65535x16321 does not.
    const auto padded = [](int n) { return (static_cast<long long>(n) + 63) / 64 * 64; };
    return padded(width) * padded(height) < (1LL << 30);
}

static void askForFrames()
{
    glutIdleFunc(windowSeen && windowDrawable ? idle : nullptr);
}

// What freeglut calls instead of display while the driver cannot draw into the
// window: nothing, not even a swap.
static void skipFrame() {}

static void setWindowDrawable(bool canDraw)
{
    if (canDraw != windowDrawable)
        glutDisplayFunc(canDraw ? display : skipFrame);
    windowDrawable = canDraw;
    askForFrames();
}

void windowStatus(int state)
{
    windowSeen = state != GLUT_HIDDEN && state != GLUT_FULLY_COVERED;
    askForFrames();
}

void resize(int width, int height)
{
    // Past GL's largest viewport nothing more can be drawn: ask for that size. A
    // window manager may keep the window larger; the viewport then clamps, and the
    // frame fills what GL can draw, unless the driver cannot draw there at all.
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    if (width > largest[0] || height > largest[1])
        glutReshapeWindow(std::min(width, largest[0]), std::min(height, largest[1]));
    setWindowDrawable(driverCanDraw(width, height));

    glViewport(0, 0, width, height); // web: scaled to the screen's device pixels
    // The projection fits the viewport GL really set, clamped or not.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport); // web: read back in device pixels too
    const Frustum f = frustumFor(viewport[2], viewport[3]);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(f.left, f.right, f.bottom, f.top, f.zNear, f.zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void idle()
{
    glutPostRedisplay();
}

void initRendering()
{
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glEnable(GL_COLOR_MATERIAL);

    // Given while the modelview is the identity, so the light stays with the eye.
    glLightfv(GL_LIGHT0, GL_AMBIENT, light_ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light_diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, light_specular);
    glLightfv(GL_LIGHT0, GL_POSITION, light_position);

    glMaterialfv(GL_FRONT, GL_AMBIENT, mat_ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, mat_diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, mat_specular);
    glMaterialfv(GL_FRONT, GL_SHININESS, high_shininess);
}

// A window created too large for the driver stays undrawable even after it shrinks
// (65535x65535 crashes at the first swap at 16384x16384), so it must not start so
// large. Halving keeps the shape a -geometry asked for; resize takes it from there.
static void limitInitialWindowSize()
{
    int width = glutGet(GLUT_INIT_WINDOW_WIDTH);
    int height = glutGet(GLUT_INIT_WINDOW_HEIGHT);
    // A size the driver can draw stays as freeglut took it from -geometry, even 0x0.
    if (driverCanDraw(width, height))
        return;
    do {
        width /= 2;
        height /= 2;
    } while (!driverCanDraw(width, height));
    glutInitWindowSize(width, height);
}

void createViewerWindow(int* argc, char** argv, double scale)
{
    // Set before glutInit so that a -geometry option can still override them, in the
    // screen's own pixels.
    const int width = windowPixels(windowWidth, scale);
    const int height = windowPixels(windowHeight, scale);
    const bool geometrySized = geometryGivesSize(*argc, argv); // glutInit takes the option
    // X would refuse such a window with a raw protocol error; say why instead.
    if (geometryGivesNoArea(*argc, argv)) {
        std::fprintf(stderr, "quarnelle: -geometry %s: a window needs a width and a height of "
                             "at least 1 pixel\n",
                     optionValue(*argc, argv, "-geometry"));
        std::exit(1);
    }
    glutInitWindowSize(width, height);
    glutInitWindowPosition(windowX, windowY);
    glutInit(argc, argv);
    if (!geometrySized)
        glutInitWindowSize(width, height); // over the unset size glutInit wrote
    limitInitialWindowSize();
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("Quarnelle");

    // In a browser the calls marked "web" are the page's own (web/README.md lists them).
    glutReshapeFunc(resize);            // web: the window in CSS pixels
    glutDisplayFunc(display);           // web: frames only while the page can draw
    glutKeyboardFunc(key);              // web: keys by the character typed
    glutSpecialFunc(special);           // web: keys by the key's name
    glutMouseFunc(mouse);               // web: the primary pointer on the canvas
    glutMotionFunc(motion);             // web: in the buffer's pixels, as the desktop's
    glutIdleFunc(idle);
    glutWindowStatusFunc(windowStatus); // web: the page seen and its context whole

    initRendering();
}
