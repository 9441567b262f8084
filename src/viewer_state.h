// What the lattice scene looks like: written by the keyboard, read by every frame.
#pragma once

extern int AmountSphere;   // spheres along each lattice edge: 1, 3, 5, 7, 9 or 11
extern double sphereSize;  // sphere radius; the arrows scale with it
extern float spacing;      // distance between neighbouring sphere centres
extern float vectorLength; // how far the arrow shafts reach beyond the sphere
extern float xRot;         // view turn about x, degrees, never wrapped
extern float yRot;         // view turn about y, degrees, never wrapped
extern int functionFlag;   // 1 draws wire spheres, anything else solid ones
extern int slices;         // sphere subdivisions around its axis
extern int stacks;         // sphere subdivisions along its axis

// Back to the start-up look; leaves slices, stacks and the credits alone.
void resetViewerState();

// The whole viewer state as a value: kept, and put back as it was.
struct ViewerValues {
    int amount;
    double radius;
    float spacing, overhang, xRot, yRot;
    int style, slices, stacks;
};
ViewerValues viewerValues();
void setViewerValues(const ViewerValues& v);
