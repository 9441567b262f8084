// The window, the fixed rendering state and the projection that follows the window.
#pragma once

// Opens the viewer window and sets it up; the caller then enters glutMainLoop. The
// window opens at scale times its size, unless a -geometry option says otherwise.
void createViewerWindow(int* argc, char** argv, double scale);

// The fixed lighting, material, culling and depth state; needs a current context.
void initRendering();

void resize(int width, int height);
void idle();

// freeglut's report of whether the window can be seen; frames stop while it cannot.
void windowStatus(int state);

// Whether the GL driver can draw into a window of this size at all; frames stop
// while it cannot.
bool driverCanDraw(int width, int height);

struct Frustum {
    double left, right, bottom, top, zNear, zFar;
};

// The perspective frustum that resize sets for a client area of width by height.
Frustum frustumFor(int width, int height);
