// RGB images read back from GL or X, the colour classes the scene uses, and where
// the credits line stands: what the screenshot's grabber needs, and the tests too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    int r, g, b;
};

// Rows run top to bottom, as on screen.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    Rgb at(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

enum class Hue { White, Grey, Red, Green, Blue, Other };

Hue classify(Rgb c);

struct Rect {
    int x0, y0, x1, y1; // half-open
};

int countHue(const Image& img, Hue hue, Rect area);
int countHue(const Image& img, Hue hue);

// Where the credits line must stand, in the viewer's own pixels (a screen's device
// pixels at a scale of 1): its first glyph this far in from the window's right edge,
// its baseline this far above the bottom edge (the 9x15 font's height of 16, and one
// more), 25 glyphs of 9 pixels.
constexpr int creditsLineInset = 250;
constexpr int creditsLineBaseline = 17;
constexpr int creditsLineWidth = 25 * 9;
// The box the line's glyphs can reach in a window of this size, at the screen's scale:
// 12 rows above the baseline and 3 below it, each edge on the nearest device pixel.
// Its colour cycles with the frame count, so colour counts and motion checks leave it
// out.
Rect creditsBox(int width, int height, double scale = 1);
// A copy with an area painted black, a colour nothing counts.
Image blackedOut(Image img, Rect area);
// A copy with the credits box painted black.
Image withoutCredits(Image img, double scale = 1);
// The pictures differ outside the credits line: the lattice moved.
bool latticeMoved(const Image& before, const Image& now, double scale = 1);

bool writePng(const Image& img, const std::string& path);
