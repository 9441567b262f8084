// Which sphere markers can show at all: a bounding sphere against the view frustum.
#pragma once

#include "shell.h"

// Radius around a marker's centre that holds its sphere and both ends of every
// arrow, for any overhang.
double markerBound(double radius, double overhang);

// The per-frame part: the camera of the frame, the frustum that resize set, and
// the lattice spacing and marker bound.
void cullingBegin(const Frustum& frustum, float xRot, float yRot, float spacing, double bound);

// False only when the marker at lattice site (x, y, z) lies wholly outside the frustum.
bool markerMayShow(float x, float y, float z);
