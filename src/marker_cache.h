// The geometry of one sphere marker kept where the GL can draw it again in one call,
// so that the shapes are built once rather than for every marker of every frame.
// Each platform supplies it: desktop/marker_cache.cpp as a display list,
// web/marker_cache.cpp as GL buffers. web/README.md lists all that the browser build
// supplies, and which GL and GLUT calls it replaces at link time.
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
