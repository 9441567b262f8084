#include "shell.h"

#include "controls.h"
#include "scene.h"

#include <GL/freeglut.h>
#include <algorithm>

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
static Frustum lastFrustum = frustumFor(640, 480);
static bool tooLarge = false; // the window outgrew what GL can draw into

Frustum frustumFor(int width, int height)
{
    // A zero height makes the ratio infinite or NaN: the projection is then
    // degenerate, but nothing can be seen in a window that has no height anyway.
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    if (ratio > 0.5f)
        return {-ratio, ratio, -1.0, 1.0, 2.0, qfar};
    return {-1.0, 1.0, -1.0 / ratio, 1.0 / ratio, 2.0, qfar};
}

const Frustum& currentFrustum()
{
    return lastFrustum;
}

bool windowTooLarge()
{
    return tooLarge;
}

void resize(int width, int height)
{
    // Mesa's software renderer crashes on a drawable far beyond the largest viewport
    // (a -geometry of 65535x65535, say), and nothing past that size can be drawn
    // anyway: ask for the largest size instead, and draw nothing until it comes.
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    tooLarge = width > largest[0] || height > largest[1];
    if (tooLarge) {
        glutReshapeWindow(std::min(width, largest[0]), std::min(height, largest[1]));
        return;
    }

    lastFrustum = frustumFor(width, height);
    const Frustum& f = lastFrustum;

    glViewport(0, 0, width, height);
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

// Mesa's software renderer crashes on its first frame in a window of 65535x65535,
// which -geometry can ask for; no GL draws past 16384 pixels a side in any case.
static void limitInitialWindowSize()
{
    const int largest = 16384;
    const int width = glutGet(GLUT_INIT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_INIT_WINDOW_HEIGHT);
    if (width > largest || height > largest)
        glutInitWindowSize(std::min(width, largest), std::min(height, largest));
}

void createViewerWindow(int* argc, char** argv)
{
    // Set before glutInit so that a -geometry option can still override them.
    glutInitWindowSize(640, 480);
    glutInitWindowPosition(40, 40);
    glutInit(argc, argv);
    limitInitialWindowSize();
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("Quarnelle");

    glutReshapeFunc(resize);
    glutDisplayFunc(display);
    glutKeyboardFunc(key);
    glutSpecialFunc(special);
    glutIdleFunc(idle);

    initRendering();
}
