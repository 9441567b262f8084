// The screen's scale as the desktop learned it: screenScale() for the shared code.
// Limits: one screen at a time, the window's. Depends on: nothing.
#include "screen.h"
#include "screen_scale.h"

static double scale = 1.0;

void setScreenScale(double s)
{
    scale = s;
}

double screenScale()
{
    return scale;
}
