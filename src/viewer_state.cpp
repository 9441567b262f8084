#include "viewer_state.h"

int AmountSphere = 5;
double sphereSize = 0.7;
float spacing = 3.7f;
float vectorLength = 0.3f;
float xRot = 0.0f;
float yRot = 0.0f;
int functionFlag = 0;
int slices = 30;
int stacks = 30;

void resetViewerState()
{
    yRot = 0.0f;
    xRot = 0.0f;
    sphereSize = 0.7;
    vectorLength = 0.3f;
    spacing = 3.7f;
    AmountSphere = 5;
    functionFlag = 0;
}
