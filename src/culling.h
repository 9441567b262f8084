// Which sphere markers can show at all: a bounding sphere against the clip volume of
// the matrices GL really uses.
#pragma once

// Radius around a marker's centre that holds its sphere and both ends of every
// arrow, for any overhang.
double markerBound(double radius, double overhang);

// One frame's clip volume: its six planes in the modelview's space, each with an
// inward normal of unit length, the modelview itself for a marker's distance from
// the eye, and the marker bound. Not enabled when the matrices are not finite.
struct CullView {
    bool enabled;
    double planes[6][4];
    double modelview[3][4];
    double bound;
};

// The view of the modelview and projection matrices as GL holds them (column-major,
// from glGetFloatv), for markers of the given bound.
CullView cullView(const float modelview[16], const float projection[16], double bound);

// False only when a marker centred at this point of the modelview's space lies
// wholly outside the view's clip volume.
bool markerMayShow(const CullView& view, const float centre[3]);
