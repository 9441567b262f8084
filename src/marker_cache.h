// The geometry of one sphere marker kept where the GL can draw it again in one call,
// so that the shapes are built once rather than for every marker of every frame.
#pragma once

// What the marker's geometry depends on.
struct MarkerShape {
    double sphereSize;
    float vectorLength;
    int functionFlag, slices, stacks;
};

inline bool sameShape(const MarkerShape& a, const MarkerShape& b)
{
    return a.sphereSize == b.sphereSize && a.vectorLength == b.vectorLength &&
           a.functionFlag == b.functionFlag && a.slices == b.slices && a.stacks == b.stacks;
}

// Draws the marker through the cache into the current modelview; draw() builds it
// again first when the shape differs from the one kept.
void drawCachedMarker(const MarkerShape& shape, void (*draw)());
