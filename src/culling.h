// Which sphere markers can show at all: a bounding sphere against the clip volume of
// the matrices GL really uses.
#pragma once

// Radius around a marker's centre that holds its sphere and both ends of every
// arrow, for any overhang.
double markerBound(double radius, double overhang);

// The per-frame part: the modelview and projection matrices as GL holds them
// (column-major, from glGetFloatv), and the marker bound.
void cullingBegin(const float modelview[16], const float projection[16], double bound);

// False only when a marker centred at this point of the modelview's space lies
// wholly outside the clip volume.
bool markerMayShow(const float centre[3]);
