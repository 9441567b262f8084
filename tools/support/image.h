// RGB images read back from GL or X, and the colour classes the scene uses.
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
int countColour(const Image& img, Rgb colour, Rect area);
// Mean column of the pixels of one hue in an area; -1 when there are none.
double meanColumn(const Image& img, Hue hue, Rect area);

// Where the credits line can draw in a window of this size: its colour cycles with
// the frame count, so colour counts and motion checks leave it out.
Rect creditsBox(int width, int height);
// A copy with an area painted black, a colour nothing counts.
Image blackedOut(Image img, Rect area);
// A copy with the credits box painted black.
Image withoutCredits(Image img);

// The lattice is drawn: over 20000 grey pixels, the credits left out.
bool showsLattice(const Image& img);
// The pictures differ outside the credits line: the lattice moved.
bool latticeMoved(const Image& before, const Image& now);
// Pixels that differ between two pictures of one size; -1 when the sizes differ.
int differingPixels(const Image& a, const Image& b);

// Smallest rectangle holding every pixel of one hue.
Rect hueBox(const Image& img, Hue hue);

// Neighbouring pixels in a row whose green differs by more than 40: few where shading
// is smooth, many across a wire mesh.
int sharpSteps(const Image& img);

bool writePng(const Image& img, const std::string& path);
// An 8-bit RGB PNG as written above; an empty image if it cannot be read.
Image readPng(const std::string& path);
