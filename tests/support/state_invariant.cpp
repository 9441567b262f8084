#include "support/state_invariant.h"

#include "viewer_state.h"

std::string viewerStateBroken()
{
    std::string broken;
    if (AmountSphere < 1 || AmountSphere > 11 || AmountSphere % 2 != 1)
        broken += "lattice size " + std::to_string(AmountSphere) + "; ";
    if (!(sphereSize > 0.0))
        broken += "radius " + std::to_string(sphereSize) + "; ";
    if (!(spacing >= 0.0f))
        broken += "spacing " + std::to_string(spacing) + "; ";
    // The clamp stores minus the radius rounded to a float, so that is the bound.
    if (!(vectorLength >= static_cast<float>(-sphereSize)))
        broken += "overhang " + std::to_string(vectorLength) + " past the radius; ";
    return broken;
}
