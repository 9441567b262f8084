// The window, the fixed rendering state and the projection that follows the window.
#pragma once

// Opens the viewer window and sets it up; the caller then enters glutMainLoop.
void createViewerWindow(int* argc, char** argv);

// The fixed lighting, material, culling and depth state; needs a current context.
void initRendering();

void resize(int width, int height);

// True while the window is larger than GL can draw into; resize has asked for a
// smaller one, and frames are skipped until it arrives.
bool windowTooLarge();
void idle();

struct Frustum {
    double left, right, bottom, top, zNear, zFar;
};

// The perspective frustum that resize sets for a client area of width by height.
Frustum frustumFor(int width, int height);

// The frustum that the last resize set.
const Frustum& currentFrustum();
