/*
 * Sorts pixels into colour classes and measures pictures by them: counts, mean columns, bounding
 * boxes, differences between two pictures. The measures that take an area clip it to the picture,
 * and those that must ignore the credits line work on a copy with its box blacked out. PNG files
 * are written from and read into the same tightly packed RGB rows.
 */
#include "image.h"

#include "credits.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <utility>

Hue classify(Rgb c)
{
    // Tested before grey, which near-white would also pass: (255, 252, 250) has a spread of only
    // 5.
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
    // The leading channel must be more than twice both others, so no pixel fits two colours: (50,
    // 130, 60) is green, as 130 > 120, while (60, 120, 60) is Other.
    if (c.g > 2 * std::max(c.r, c.b) && c.g > 60)
        return Hue::Green;
    if (c.b > 2 * std::max(c.r, c.g) && c.b > 60)
        return Hue::Blue;
    return Hue::Other;
}

int countHue(const Image& img, Hue hue, Rect a)
{
    int n = 0;
    // Clipped to the picture, so an area partly outside it is fine and one wholly outside counts
    // 0.
    for (int y = std::max(a.y0, 0); y < std::min(a.y1, img.height); y++)
        for (int x = std::max(a.x0, 0); x < std::min(a.x1, img.width); x++)
            n += classify(img.at(x, y)) == hue;
    return n;
}

int countHue(const Image& img, Hue hue)
{
    return countHue(img, hue, {0, 0, img.width, img.height});
}

int countColour(const Image& img, Rgb c, Rect a)
{
    int n = 0;
    for (int y = std::max(a.y0, 0); y < std::min(a.y1, img.height); y++)
        for (int x = std::max(a.x0, 0); x < std::min(a.x1, img.width); x++) {
            const Rgb p = img.at(x, y);
            // An exact match on all three channels, with no tolerance.
            n += p.r == c.r && p.g == c.g && p.b == c.b;
        }
    return n;
}

double meanColumn(const Image& img, Hue hue, Rect a)
{
    double sum = 0;
    int n = 0;
    for (int y = std::max(a.y0, 0); y < std::min(a.y1, img.height); y++)
        for (int x = std::max(a.x0, 0); x < std::min(a.x1, img.width); x++)
            if (classify(img.at(x, y)) == hue) {
                sum += x;
                n++;
            }
    // Columns count from the picture's left edge, not the area's: hits at 10, 11 and 15 give 12.
    return n ? sum / n : -1.0;
}

Rect creditsBox(int width, int height)
{
    // Baseline one row above the 9x15 font's height of 16 (a GL test holds it), 25
    // glyphs of 9 pixels; the font reaches 12 rows above the baseline and 3 below it.
    const int baseline = 16 + 1;
    // In a window 300 high the baseline is at 283 and the box runs from row 271 up to, but not
    // including, 287: 12 rows above, the baseline's own and 3 below.
    return {width - creditsInset, height - baseline - 12, width - creditsInset + 25 * 9,
            height - baseline + 4};
}

Image blackedOut(Image img, Rect area)
{
    for (int y = std::max(area.y0, 0); y < std::min(area.y1, img.height); y++)
        for (int x = std::max(area.x0, 0); x < std::min(area.x1, img.width); x++)
            std::fill_n(img.rgb.begin() + (static_cast<std::size_t>(y) * img.width + x) * 3, 3, 0);
    return img;
}

Image withoutCredits(Image img)
{
    const Rect box = creditsBox(img.width, img.height);
    // The parameter is already the caller's copy; moving it on spares a second copy of the pixels.
    return blackedOut(std::move(img), box);
}

bool showsLattice(const Image& img)
{
    return countHue(withoutCredits(img), Hue::Grey) > 20000;
}

bool latticeMoved(const Image& before, const Image& now)
{
    // Pictures with different numbers of pixels count as moved, so an empty one differs from any
    // drawn one.
    return withoutCredits(before).rgb != withoutCredits(now).rgb;
}

int differingPixels(const Image& a, const Image& b)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    int n = 0;
    // Steps a pixel at a time, so one that differs in several channels counts once.
    for (std::size_t i = 0; i < a.rgb.size(); i += 3)
        n += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
    return n;
}

Rect hueBox(const Image& img, Hue hue)
{
    // Starts inside out so that the first hit sets all four edges: a lone pixel at (5, 7) gives
    // {5, 7, 6, 8}. With no hit it stays inside out, x0 at the width and x1 at 0.
    Rect box{img.width, img.height, 0, 0};
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++)
            if (classify(img.at(x, y)) == hue) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
            }
    return box;
}

int sharpSteps(const Image& img)
{
    int n = 0;
    // Stops one short of the row's end, so a row's last pixel is never compared with the next
    // row's first.
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x + 1 < img.width; x++)
            n += std::abs(img.at(x, y).g - img.at(x + 1, y).g) > 40;
    return n;
}

bool writePng(const Image& img, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where setjmp then returns non-zero. The jump
    // skips destructors, so create no object that needs one between here and the last write.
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
    // Buffered bytes may reach the disk only at the close, so a full disk can first show here.
    return std::fclose(f) == 0;
}

Image readPng(const std::string& path)
{
    Image img;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return img;
    // Set before the size is worked out, since PNG_IMAGE_SIZE depends on the format: 3 bytes a
    // pixel here.
    png.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return img;
    }
    // Filled in only after a complete read, so a failure part way still returns an empty image.
    img.width = static_cast<int>(png.width);
    img.height = static_cast<int>(png.height);
    img.rgb = std::move(pixels);
    return img;
}
