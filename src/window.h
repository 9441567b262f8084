// The viewer's window as the program asks GLUT for it: its client size in pixels and
// the place of its outer top-left corner. The web build writes the size into its page.
#pragma once

#include <cmath>

inline constexpr int windowWidth = 640;
inline constexpr int windowHeight = 480;
inline constexpr int windowX = 40;
inline constexpr int windowY = 40;

// A length of the window in the pixels of a screen of this scale.
inline int windowPixels(int length, double scale)
{
    return static_cast<int>(std::lround(length * scale));
}
