#include "scene.h"

#include "credits.h"
#include "culling.h"
#include "marker_cache.h"
#include "viewer_state.h"

#include <GL/freeglut.h>

static int glutElapsedTime()
{
    return glutGet(GLUT_ELAPSED_TIME);
}

static ElapsedClock elapsedClock = glutElapsedTime;

void setElapsedClock(ElapsedClock clock)
{
    elapsedClock = clock ? clock : glutElapsedTime;
}

int spinClock()
{
    return elapsedClock();
}

// freeglut 3.4 emits the outward faces of its solid sphere counter-clockwise,
// like those of its cylinder and cone, so under back-face culling the sphere
// takes the same front-face rule as the arrows.
static const GLenum sphereFrontFace = GL_CCW;

// Everything a marker draws inside its spun frame: the same for every marker.
static void drawMarkerBody()
{
    const double S = sphereSize;
    const double L = sphereSize + vectorLength; // shaft length

    glFrontFace(sphereFrontFace);
    if (functionFlag == 1)
        glutWireSphere(S, slices, stacks);
    else
        glutSolidSphere(S, slices, stacks);
    glFrontFace(GL_CCW);

    // Shafts and heads stand on z = 0 along +z; each turn lays one along its axis.
    // (web: each colour sets the material too, as colour tracking would.)
    glColor3f(1.0f, 0.0f, 0.0f); // red, local +x
    glPushMatrix();
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    glutSolidCylinder(S / 20, L, 10, 1);
    glPopMatrix();
    glPushMatrix();
    glTranslated(L, 0.0, 0.0);
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    glutSolidCone(S / 6, S / 4, 10, 1);
    glPopMatrix();

    glColor3f(0.0f, 1.0f, 0.0f); // green, local -y
    glPushMatrix();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glutSolidCylinder(S / 20, L, 10, 1);
    glPopMatrix();
    glPushMatrix();
    glTranslated(0.0, -L, 0.0);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glutSolidCone(S / 6, S / 4, 10, 1);
    glPopMatrix();

    glColor3f(0.0f, 0.0f, 1.0f); // blue, local -z: straight up the spin axis
    glPushMatrix();
    glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    glutSolidCylinder(S / 20, L, 10, 1);
    glPopMatrix();
    glPushMatrix();
    glTranslated(0.0, 0.0, -L);
    glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
    glutSolidCone(S / 6, S / 4, 10, 1);
    glPopMatrix();
}

static ScenePath scenePath = ScenePath::Cached;

void setScenePath(ScenePath path)
{
    scenePath = path;
}

static void callMarkerBody()
{
    if (scenePath == ScenePath::Plain)
        drawMarkerBody();
    else
        drawCachedMarker({sphereSize, vectorLength, functionFlag, slices, stacks}, drawMarkerBody);
}

void DrawSingleSphere(float x, float y, float z)
{
    const double spin = (elapsedClock() / 1000.0) * 90.0;

    glPushMatrix();
    glTranslatef(spacing * x, spacing * y, spacing * z);
    glColor3f(0.7f, 0.7f, 0.7f); // web: also the material
    glPushMatrix();
    glPushMatrix();
    // Local z now points down the vertical, so the spin below turns about it;
    // each layer is ahead of the one below by an even share of a full turn.
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glRotated(y * 360.0f / AmountSphere + spin, 0.0, 0.0, 1.0);

    callMarkerBody();

    glPopMatrix();
    glPopMatrix();
    glPopMatrix();
}

// Culling tests against the matrices GL itself holds once the camera is in place,
// so it sees exactly the transform GL applies, float rounding and all.
static CullView viewOfFrame()
{
    GLfloat modelview[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    return cullView(modelview, projection, markerBound(sphereSize, vectorLength));
}

// Whether the marker of a lattice site needs drawing; the plain path draws them all.
static bool siteMayShow(const CullView& view, float x, float y, float z)
{
    // The very centre DrawSingleSphere translates to.
    const GLfloat centre[3] = {spacing * x, spacing * y, spacing * z};
    return scenePath == ScenePath::Plain || markerMayShow(view, centre);
}

void display()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_LIGHTING);

    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -30.0f);
    glRotatef(xRot, 1.0f, 0.0f, 0.0f);
    glRotatef(yRot, 0.0f, 1.0f, 0.0f);
    const CullView view = viewOfFrame();
    const int lo = (1 - AmountSphere) / 2;
    const int hi = (AmountSphere + 1) / 2;
    for (int i = lo; i < hi; i++)
        for (int j = lo; j < hi; j++)
            for (int k = lo; k < hi; k++) {
                const float x = static_cast<float>(i);
                const float y = static_cast<float>(j);
                const float z = static_cast<float>(k);
                if (siteMayShow(view, x, y, z))
                    DrawSingleSphere(x, y, z);
            }
    glPopMatrix();

    glDisable(GL_LIGHTING);
    stepCreditsColour();
    glColor3ub(r, g, b); // web: as glColor3f
    showCredits();

    glutSwapBuffers(); // web: draws the markers recorded for instancing
}
