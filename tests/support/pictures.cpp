/*
 * Measures pictures drawn by the viewer and judges them against stored references.
 * matchesReference reads the expected PNG, then either replaces it, when QUARNELLE_REGENERATE asks
 * for that, or compares with a strictness that depends on whether glStack's description of the GL
 * in use is listed in tests/golden/STACK. picturesMatch does the comparison, first reducing a
 * picture drawn at a finer scale, and on failure leaves pictures in pictureDir and names them in
 * its message. The smaller counting functions let tests check hues, extents and edges without a
 * reference. Pixels are three bytes each, row by row from the top, and a Rect leaves out its x1
 * column and y1 row.
 */
#include "support/pictures.h"

#include <GL/glx.h>
#include <png.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

const std::string pictureDir = QUARNELLE_PICTURE_DIR;
const std::string goldenDir = std::string(QUARNELLE_SOURCE_DIR) + "/tests/golden";

// The pixel argument counts pixels, not bytes, and must lie within both pictures. The result is
// the largest difference of the three channels, not their sum: {10, 20, 30} against {12, 15, 30}
// gives 5.
int largestStep(const Image& a, const Image& b, std::size_t pixel)
{
    int step = 0;
    for (std::size_t c = pixel * 3; c < pixel * 3 + 3; c++)
        step = std::max(step, std::abs(int(a.rgb[c]) - int(b.rgb[c])));
    return step;
}

// The expected picture faded to a pale copy, with pixels that differ a little in
// orange and those far off in magenta.
Image diffImage(const Image& expected, const Image& actual)
{
    Image diff = expected;
    // Both pictures are read at the same index, so they must have the same size; keepEvidence
    // checks that before calling.
    for (std::size_t i = 0; i < diff.rgb.size() / 3; i++) {
        const int step = largestStep(expected, actual, i);
        for (int c = 0; c < 3; c++) {
            std::uint8_t& v = diff.rgb[i * 3 + c];
            // Maps 0..255 onto 192..255 (192 + 255 / 4 is 255), so the sum always fits in a byte.
            v = static_cast<std::uint8_t>(192 + v / 4);
        }
        if (step > 0) {
            const Rgb mark = step > farOffLevels() ? Rgb{255, 0, 255} : Rgb{255, 140, 0};
            diff.rgb[i * 3] = static_cast<std::uint8_t>(mark.r);
            diff.rgb[i * 3 + 1] = static_cast<std::uint8_t>(mark.g);
            diff.rgb[i * 3 + 2] = static_cast<std::uint8_t>(mark.b);
        }
    }
    return diff;
}

// The stacks tests/golden/STACK lists, one a line.
std::vector<std::string> listedStacks()
{
    // If the file cannot be opened the loop ends at once and the list is empty, so
    // matchesReference finds no known stack and compares within the "renderer" tolerance.
    std::ifstream in(goldenDir + "/STACK");
    std::vector<std::string> stacks;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            stacks.push_back(line);
    return stacks;
}

// The pictures were checked on this stack too: byte for byte, or drawn anew on it
// alone.
void recordStack(const std::string& here, bool redrawn)
{
    // A redrawn picture starts the list afresh, because the other stacks were matched against the
    // picture it replaces.
    std::vector<std::string> stacks = redrawn ? std::vector<std::string>{} : listedStacks();
    if (std::find(stacks.begin(), stacks.end(), here) == stacks.end())
        stacks.push_back(here);
    // Opening the stream empties the file, so the old list has to be read before this line.
    std::ofstream out(goldenDir + "/STACK");
    for (const std::string& stack : stacks)
        out << stack << "\n";
}

// llvmpipe names the width of its vectors, which follows the processor: "256 bits".
std::string withoutVectorWidth(const std::string& stack)
{
    // "llvmpipe (LLVM 1.2, 256 bits)" becomes "llvmpipe (LLVM 1.2)": the cut runs from the last
    // comma before " bits)" up to the closing bracket, which stays. Text without that pattern
    // comes back unchanged.
    const std::size_t bits = stack.find(" bits)");
    const std::size_t comma = stack.rfind(", ", bits);
    if (bits == std::string::npos || comma == std::string::npos)
        return stack;
    return stack.substr(0, comma) + stack.substr(bits + 5);
}

} // namespace

// Counts exact matches only, unlike the hue functions, which go through classify. The rectangle
// may reach outside the picture; it is clipped to it.
int countColour(const Image& img, Rgb c, Rect a)
{
    int n = 0;
    for (int y = std::max(a.y0, 0); y < std::min(a.y1, img.height); y++)
        for (int x = std::max(a.x0, 0); x < std::min(a.x1, img.width); x++) {
            const Rgb p = img.at(x, y);
            n += p.r == c.r && p.g == c.g && p.b == c.b;
        }
    return n;
}

// Gives -1 when no pixel has the hue, which no real mean can be, since columns start at 0.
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
    return n ? sum / n : -1.0;
}

bool showsLattice(const Image& img)
{
    // The threshold is a plain pixel count that does not grow with the picture: at 640 by 480 it
    // is about 6.5% of the 307200 pixels.
    return countHue(withoutCredits(img), Hue::Grey) > 20000;
}

// Gives -1 for pictures of different sizes, so a caller testing for 0 does not take them as equal.
int differingPixels(const Image& a, const Image& b)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.rgb.size(); i += 3)
        n += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
    return n;
}

Rect hueBox(const Image& img, Hue hue)
{
    // Starts inside out so that the first hit sets all four sides: a lone pixel at (5, 7) gives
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

// Counts jumps in green between horizontal neighbours. Smooth shading changes by small steps and
// adds little, while thin lines on a contrasting ground add a jump at each edge. From 200 to 160
// does not count; from 200 to 159 does.
int sharpSteps(const Image& img)
{
    int n = 0;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x + 1 < img.width; x++)
            n += std::abs(img.at(x, y).g - img.at(x + 1, y).g) > 40;
    return n;
}

// Any failure gives an Image without pixels, so callers test rgb.empty(). The size and pixels are
// filled in only once the whole file has been decoded.
Image readPng(const std::string& path)
{
    Image img;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return img;
    // Asks libpng to convert whatever the file holds to three bytes a pixel. PNG_IMAGE_SIZE
    // depends on the format, so this must come before the buffer is sized.
    png.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return img;
    }
    img.width = static_cast<int>(png.width);
    img.height = static_cast<int>(png.height);
    img.rgb = std::move(pixels);
    return img;
}
// Averages by area, so a source pixel split between two reduced ones counts in each by its share.
// From 960 to 640 columns the factor is 1.5: column 0 takes all of source 0 and half of source 1,
// column 1 the other half and all of source 2.
Image reducedTo(const Image& img, int width, int height)
{
    Image out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    const double fx = double(img.width) / width, fy = double(img.height) / height;
    // The part of the source pixel p that the reduced pixel o covers, along one axis.
    const auto cover = [](int o, int p, double f) {
        return std::max(0.0, std::min(p + 1.0, (o + 1) * f) - std::max(double(p), o * f));
    };
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            double sum[3] = {0, 0, 0}, area = 0;
            // Visits each source pixel the reduced one touches, even in part. The limit at the
            // picture's edge is needed because rounding in the multiplication could carry the
            // ceiling one past it.
            for (int sy = int(y * fy); sy < std::min(img.height, int(std::ceil((y + 1) * fy))); sy++)
                for (int sx = int(x * fx); sx < std::min(img.width, int(std::ceil((x + 1) * fx))); sx++) {
                    const double w = cover(y, sy, fy) * cover(x, sx, fx);
                    const Rgb c = img.at(sx, sy);
                    sum[0] += w * c.r;
                    sum[1] += w * c.g;
                    sum[2] += w * c.b;
                    area += w;
                }
            for (int c = 0; c < 3; c++)
                out.rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
                    static_cast<std::uint8_t>(std::lround(sum[c] / area));
        }
    return out;
}

namespace {

bool inside(const Rect& r, int x, int y)
{
    return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
}

// Leaves the evidence of a failed comparison in the build tree; gives its paths.
std::string keepEvidence(const Image& expected, const Image& actual, const std::string& name)
{
    std::filesystem::create_directories(pictureDir);
    const std::string base = pictureDir + "/" + name;
    writePng(expected, base + "-expected.png");
    writePng(actual, base + "-actual.png");
    std::string paths = "\n  expected: " + base + "-expected.png\n  actual:   " + base + "-actual.png";
    if (expected.width == actual.width && expected.height == actual.height) {
        writePng(diffImage(expected, actual), base + "-diff.png");
        paths += "\n  diff:     " + base + "-diff.png";
    }
    return paths;
}

// The expected picture's credits line as drawn at the actual picture's finer scale:
// each pixel of the line the square between its corners put on the nearest device
// pixel, counted from the bottom left corner, as GL counts. Gives the pixels of the
// scaled credits box that differ.
std::size_t creditsDifferAtScale(const Image& expected, const Image& actual)
{
    const double scale = double(actual.width) / expected.width;
    // Neighbouring pixels share a rounded corner, so their squares neither overlap nor leave gaps,
    // though their widths vary: at scale 1.5 the corners 0, 1, 2 land on 0, 2, 3, making pixel 0
    // two device pixels wide and pixel 1 only one.
    const auto device = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    const Rect box = creditsBox(expected.width, expected.height);
    std::size_t differing = 0;
    for (int y = box.y0; y < box.y1; y++) {
        // Rows from the bottom, where GL puts the corners.
        const int up = expected.height - 1 - y;
        for (int x = box.x0; x < box.x1; x++) {
            const Rgb want = expected.at(x, y);
            for (int dy = device(up); dy < device(up + 1); dy++)
                for (int dx = device(x); dx < device(x + 1); dx++) {
                    const Rgb got = actual.at(dx, actual.height - 1 - dy);
                    differing += got.r != want.r || got.g != want.g || got.b != want.b;
                }
        }
    }
    return differing;
}

} // namespace

::testing::AssertionResult picturesMatch(const Image& expected, const Image& actual,
                                         const std::string& name, Tolerance tolerance, double scale)
{
    std::ostringstream why;
    // Drawn at a finer scale: as many device pixels a side, give or take the rounding.
    const bool finer = actual.width > expected.width &&
                       std::abs(double(actual.height) / actual.width * expected.width - expected.height) < 1;
    const Image judged = finer ? reducedTo(actual, expected.width, expected.height) : actual;
    // An expected picture without pixels never matches, not even another empty one.
    bool match =
        expected.width == judged.width && expected.height == judged.height && !expected.rgb.empty();
    if (!match) {
        why << name << ": expected " << expected.width << "x" << expected.height << ", got "
            << actual.width << "x" << actual.height;
    } else {
        const std::size_t pixels = expected.rgb.size() / 3;
        const Rect credits = creditsBox(expected.width, expected.height, scale);
        std::size_t differing = 0, farOff = 0, inCredits = 0;
        for (std::size_t i = 0; i < pixels; i++) {
            const int step = largestStep(expected, judged, i);
            const int x = static_cast<int>(i % expected.width), y = static_cast<int>(i / expected.width);
            const bool inLine = inside(credits, x, y);
            // Averaging would blend the line's hard glyph edges into colours the reference lacks,
            // so at a finer scale these pixels stay out of all three counts and
            // creditsDifferAtScale judges them on the unreduced picture.
            if (finer && inLine)
                continue;
            differing += step > 0;
            farOff += step > farOffLevels();
            inCredits += step > 0 && inLine;
        }
        if (finer)
            inCredits = creditsDifferAtScale(expected, actual);
        // The tolerances are fractions of all pixels: 0.01 at 640 by 480 would allow 3072. No
        // tolerance excuses a difference in the credits line.
        match = differing <= tolerance.differing * double(pixels) &&
                farOff <= tolerance.farOff * double(pixels) && inCredits == 0;
        if (finer)
            why << name << ", drawn at " << actual.width << "x" << actual.height << " and reduced";
        else
            why << name;
        why << ": " << differing << " of " << pixels << " pixels differ, " << farOff
            << " by more than " << farOffLevels() << " levels, " << inCredits
            << " in the credits line" << (finer ? " at the finer scale" : "") << " (allowed: "
            << tolerance.differing * 100 << "%, " << tolerance.farOff * 100 << "% and none)";
        if (match)
            return ::testing::AssertionSuccess() << why.str();
    }
    // Keeps the reduced picture, whose size lets a diff be made; the one as drawn is added below.
    why << keepEvidence(expected, judged, name);
    if (finer) {
        writePng(actual, pictureDir + "/" + name + "-device.png");
        why << "\n  as drawn: " << pictureDir << "/" << name << "-device.png";
    }
    return ::testing::AssertionFailure() << why.str();
}

std::string glStack()
{
    // Asked of GL once per process. The early returns for a missing display or visual are not
    // kept, so a later call tries again.
    static std::string stack;
    if (!stack.empty())
        return stack;
    // A context of its own on a window never shown, so that asking disturbs no test's
    // window, then whatever was current before.
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return "no display";
    int attrs[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 1, None};
    XVisualInfo* vi = glXChooseVisual(dpy, DefaultScreen(dpy), attrs);
    if (!vi) {
        XCloseDisplay(dpy);
        return "no GLX visual";
    }
    XSetWindowAttributes wa{};
    // A window whose visual differs from its parent's cannot inherit the parent's colormap, so it
    // brings its own.
    wa.colormap = XCreateColormap(dpy, DefaultRootWindow(dpy), vi->visual, AllocNone);
    const Window win = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, 4, 4, 0, vi->depth,
                                     InputOutput, vi->visual, CWColormap, &wa);
    const GLXContext ctx = glXCreateContext(dpy, vi, nullptr, True);
    Display* oldDpy = glXGetCurrentDisplay();
    const GLXDrawable oldDrawable = glXGetCurrentDrawable();
    const GLXContext oldCtx = glXGetCurrentContext();
    glXMakeCurrent(dpy, win, ctx);
    auto text = [](GLenum what) {
        const auto* s = reinterpret_cast<const char*>(glGetString(what));
        return std::string(s ? s : "?");
    };
    // The strings have to be read while the new context is current; without one glGetString gives
    // null, shown here as "?".
    stack = "renderer " + text(GL_RENDERER) + "; GL " + text(GL_VERSION) + "; freeglut " +
            QUARNELLE_FREEGLUT_VERSION;
    // Released before it is destroyed, as GLX puts off destroying a context that is still current.
    // It also leaves nothing current on the display closed below when there was no earlier context
    // to restore.
    glXMakeCurrent(dpy, None, nullptr);
    if (oldCtx)
        glXMakeCurrent(oldDpy, oldDrawable, oldCtx);
    glXDestroyContext(dpy, ctx);
    XDestroyWindow(dpy, win);
    XFreeColormap(dpy, wa.colormap);
    XFree(vi);
    XCloseDisplay(dpy);
    return stack;
}

::testing::AssertionResult matchesReference(const Image& actual, const std::string& name)
{
    const std::string path = reference(name).path;
    const Image expected = readPng(path);
    // Only the first character counts; unset, empty or "0" means compare.
    if (const char* regen = std::getenv("QUARNELLE_REGENERATE"); regen && *regen == '1') {
        const char* verdict = expected.rgb.empty() ? "new" : "changed";
        const int n = differingPixels(expected, actual);
        std::filesystem::create_directories(goldenDir);
        if (n == 0)
            verdict = "unchanged";
        else if (!writePng(actual, path))
            return ::testing::AssertionFailure() << "cannot write " << path;
        // Reached only when the picture is unchanged or has been written, so a failed write leaves
        // the list of stacks as it was.
        recordStack(glStack(), n > 0);
        std::printf("%s: %s", path.c_str(), verdict);
        if (n > 0)
            std::printf(", %d pixels differ", n);
        std::printf("\n");
        return ::testing::AssertionSuccess();
    }
    if (expected.rgb.empty())
        return ::testing::AssertionFailure()
               << "no reference picture " << path << "; make it with scripts/golden";

    const std::vector<std::string> stacks = listedStacks();
    const std::string here = glStack();
    if (std::find(stacks.begin(), stacks.end(), here) != stacks.end())
        return picturesMatch(expected, actual, name, {}, reference(name).scale);
    // The same driver on another processor, or another driver: more than the
    // tolerance allows, and something is wrong.
    const bool otherVectors =
        std::any_of(stacks.begin(), stacks.end(), [&](const std::string& stack) {
            return withoutVectorWidth(stack) == withoutVectorWidth(here);
        });
    // The leading :: is needed because the variable being declared already hides the function of
    // the same name.
    const Tolerance tolerance = ::tolerance(otherVectors ? "vectors" : "renderer");
    std::string listed;
    for (const std::string& stack : stacks)
        listed += "\n  " + stack;
    // Printed whether or not the comparison passes, so that a pass within a tolerance is not taken
    // for an exact one.
    std::printf("%s: the reference pictures hold byte for byte on%s\nbut this is\n  %s\n"
                "so they are compared within a tolerance: at most %g%% of pixels differ, "
                "at most %g%% by more than %d levels\n",
                name.c_str(), listed.c_str(), here.c_str(), tolerance.differing * 100,
                tolerance.farOff * 100, farOffLevels());
    return picturesMatch(expected, actual, name, tolerance, reference(name).scale);
}
