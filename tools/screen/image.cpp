#include "screen/image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <utility>

Hue classify(Rgb c)
{
    if (c.r >= 250 && c.g >= 250 && c.b >= 250)
        return Hue::White;
    const int hi = std::max({c.r, c.g, c.b});
    const int lo = std::min({c.r, c.g, c.b});
    // The darkest lit grey is the ambient term, well above black.
    if (hi - lo <= 12)
        return hi >= 20 ? Hue::Grey : Hue::Other;
    // Lit arrows run from dark to bright in their own colour; highlights wash out.
    if (c.r > 2 * std::max(c.g, c.b) && c.r > 60)
        return Hue::Red;
    if (c.g > 2 * std::max(c.r, c.b) && c.g > 60)
        return Hue::Green;
    if (c.b > 2 * std::max(c.r, c.g) && c.b > 60)
        return Hue::Blue;
    return Hue::Other;
}

int countHue(const Image& img, Hue hue, Rect a)
{
    int n = 0;
    for (int y = std::max(a.y0, 0); y < std::min(a.y1, img.height); y++)
        for (int x = std::max(a.x0, 0); x < std::min(a.x1, img.width); x++)
            n += classify(img.at(x, y)) == hue;
    return n;
}

int countHue(const Image& img, Hue hue)
{
    return countHue(img, hue, {0, 0, img.width, img.height});
}

Rect creditsBox(int width, int height, double scale)
{
    // As the line's squares stand: placed in the viewer's own pixels (rows counted from
    // the bottom), then put on the screen's.
    const auto at = [scale](double v) { return static_cast<int>(std::lround(v * scale)); };
    const double left = std::floor(width / scale - creditsLineInset + 1e-6);
    return {at(left), height - at(creditsLineBaseline + 12), at(left + creditsLineWidth),
            height - at(creditsLineBaseline - 4)};
}

Image blackedOut(Image img, Rect area)
{
    for (int y = std::max(area.y0, 0); y < std::min(area.y1, img.height); y++)
        for (int x = std::max(area.x0, 0); x < std::min(area.x1, img.width); x++)
            std::fill_n(img.rgb.begin() + (static_cast<std::size_t>(y) * img.width + x) * 3, 3, 0);
    return img;
}

Image withoutCredits(Image img, double scale)
{
    const Rect box = creditsBox(img.width, img.height, scale);
    return blackedOut(std::move(img), box);
}

bool latticeMoved(const Image& before, const Image& now, double scale)
{
    return withoutCredits(before, scale).rgb != withoutCredits(now, scale).rgb;
}

bool writePng(const Image& img, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, img.width, img.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // No timestamp or other varying chunk: the same pixels give the same file.
    png_write_info(png, info);
    for (int y = 0; y < img.height; y++)
        png_write_row(png, img.rgb.data() + static_cast<std::size_t>(y) * img.width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}
