/*
 * Keeps the scene's look in plain globals, started from constants that resetViewerState copies
 * back. viewerValues and setViewerValues move all nine globals out and in as one value, so a
 * caller can keep a state and restore it later.
 */
#include "viewer_state.h"

// The start-up look, which the reset puts back.
static const int startAmountSphere = 5;
static const double startSphereSize = 0.7;
static const float startSpacing = 3.7f;
static const float startVectorLength = 0.3f;
static const float startRot = 0.0f;
static const int startFunctionFlag = 0;

int AmountSphere = startAmountSphere;
double sphereSize = startSphereSize;
float spacing = startSpacing;
float vectorLength = startVectorLength;
float xRot = startRot;
float yRot = startRot;
int functionFlag = startFunctionFlag;
int slices = 30;
int stacks = 30;

void resetViewerState()
{
    yRot = startRot;
    xRot = startRot;
    sphereSize = startSphereSize;
    vectorLength = startVectorLength;
    spacing = startSpacing;
    AmountSphere = startAmountSphere;
    functionFlag = startFunctionFlag;
}

ViewerValues viewerValues()
{
    // Filled by position, so the order must follow the members of ViewerValues; swapping xRot with
    // yRot, or slices with stacks, would still compile.
    return {AmountSphere, sphereSize,   spacing, vectorLength, xRot,
            yRot,         functionFlag, slices,  stacks};
}

void setViewerValues(const ViewerValues& v)
{
    // Stored as given: nothing here clamps or checks a range.
    AmountSphere = v.amount;
    sphereSize = v.radius;
    spacing = v.spacing;
    vectorLength = v.overhang;
    xRot = v.xRot;
    yRot = v.yRot;
    functionFlag = v.style;
    slices = v.slices;
    stacks = v.stacks;
}
