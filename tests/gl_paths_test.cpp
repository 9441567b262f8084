// The cached, culled way of drawing a frame against drawing every shape of every
// marker with GLUT: the pixels must be the same, byte for byte, in every view state.
#include "credits.h"
#include "scene.h"
#include "viewer_state.h"
#include "support/gl_test.h"
#include "support/pictures.h"

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>

namespace {

// Everything a frame depends on.
struct View {
    std::string name;
    int width, height;
    ViewerValues state;
    int ms;
};

std::ostream& operator<<(std::ostream& os, const View& v)
{
    return os << v.name << ": " << v.width << "x" << v.height << ", " << v.state << ", " << v.ms
              << " ms";
}

// The overhang's lower bound for a radius, as the clamp stores it.
float lowest(double radius)
{
    return static_cast<float>(-radius);
}

const float big = 16777216.0f; // 2^24: from here on floats step by whole degrees or more

const View extremes[] = {
    {"default", 640, 480, {5, 0.7, 3.7f, 0.3f, 0, 0, 0, 30, 30}, 1234},
    {"single", 640, 480, {1, 0.7, 3.7f, 0.3f, 0, 0, 0, 30, 30}, 1234},
    // Most of the largest lattice lies outside the view.
    {"eleven", 640, 480, {11, 0.7, 3.7f, 0.3f, 0, 0, 0, 30, 30}, 1234},
    {"eleven turned", 640, 480, {11, 0.7, 3.7f, 0.3f, 30, -135, 0, 30, 30}, 1234},
    {"nine tall window", 300, 500, {9, 0.7, 3.7f, 0.3f, 0, 45, 0, 30, 30}, 1234},
    {"wire", 640, 480, {7, 0.7, 3.7f, 0.3f, 0, 0, 1, 30, 30}, 1234},
    {"large radius", 640, 480, {7, 2.2, 3.7f, 0.3f, 0, 0, 0, 30, 30}, 1234},
    {"long arrows", 640, 480, {9, 0.7, 3.7f, 9.0f, 0, 0, 0, 30, 30}, 1234},
    {"overhang at its bound", 640, 480, {7, 0.6, 3.7f, lowest(0.6), 0, 0, 0, 30, 30}, 1234},
    {"no spacing", 640, 480, {5, 0.7, 0.0f, 0.3f, 0, 0, 0, 30, 30}, 1234},
    {"close to the eye", 640, 480, {11, 0.7, 6.0f, 0.3f, 10, 0, 0, 30, 30}, 1234},
    // Angles of millions of degrees, where a camera rebuilt in doubles from the
    // angles parts from the one GL builds in floats.
    {"millions of degrees",
     640,
     480,
     {11, 0.7, 9.0f, lowest(0.7), 3197975, 3018225, 0, 30, 30},
     1234},
    {"millions of degrees, wire",
     640,
     480,
     {11, 0.7, 9.0f, lowest(0.7), 3197975, 3018225, 1, 30, 30},
     0},
    {"past 2^24 degrees", 640, 480, {11, 0.7, 9.0f, 0.3f, big + 2, -big - 6, 0, 30, 30}, 777},
    {"10^8 degrees", 640, 480, {11, 1.3, 7.5f, 0.3f, 1e8f, -1e8f, 0, 30, 30}, 31000},
    {"widest spacing", 640, 480, {11, 50.0, 1e4f, 100.0f, 45, 45, 0, 30, 30}, 1234},
    {"smallest radius", 640, 480, {11, 1e-6, 3.7f, lowest(1e-6), 20, 30, 0, 30, 30}, 1234},
    {"largest radius and overhang", 640, 480, {3, 50.0, 3.7f, 100.0f, 0, 0, 0, 30, 30}, 1234},
    {"one pixel", 1, 1, {5, 0.7, 3.7f, 0.3f, 0, 0, 0, 30, 30}, 1234},
    {"wide window", 3000, 200, {11, 0.7, 9.0f, 0.3f, 5, -20, 0, 30, 30}, 1234},
    {"tall window", 200, 3000, {11, 0.7, 9.0f, 0.3f, -10, 30, 1, 30, 30}, 1234},
};

// Views drawn from the whole state space, the same ones on every run.
std::vector<View> randomViews(int n)
{
    std::mt19937 rng(20261215);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    auto logUniform = [&](double lo, double hi) {
        return std::exp(uniform(std::log(lo), std::log(hi)));
    };
    auto chance = [&](double p) { return uniform(0, 1) < p; };
    // Up to 10^8 degrees in both signs; key presses reach only whole degrees.
    auto angle = [&] {
        const double a = (chance(0.5) ? -1 : 1) * logUniform(0.1, 1e8);
        return static_cast<float>(chance(0.5) ? std::round(a) : a);
    };

    std::vector<View> views;
    for (int i = 0; i < n; i++) {
        View v;
        v.name = "random view " + std::to_string(i);
        // From 1x1 to 3000x200 and 200x3000: no more pixels than those.
        v.width = static_cast<int>(std::lround(logUniform(1, 3000)));
        v.height = static_cast<int>(std::lround(logUniform(1, std::min(3000, 600000 / v.width))));
        ViewerValues& s = v.state;
        s.amount = 1 + 2 * static_cast<int>(rng() % 6);
        s.radius = logUniform(1e-6, 50);
        s.spacing = chance(0.1) ? 0.0f : static_cast<float>(logUniform(1e-3, 1e4));
        s.overhang = chance(0.2) ? lowest(s.radius) : static_cast<float>(uniform(-s.radius, 100));
        s.xRot = angle();
        s.yRot = angle();
        s.style = static_cast<int>(rng() % 2);
        s.slices = s.stacks = 30;
        v.ms = static_cast<int>(rng() % 100000);
        views.push_back(v);
    }
    return views;
}

// A frame by one path, with the credits colour pinned.
Image frameBy(ScenePath path)
{
    setScenePath(path);
    setCreditsValues({255, 0, 0, 0});
    return drawnFrame();
}

// Pixels of the scene's own colours, the credits left out.
int scenePixels(const Image& img)
{
    const Image scene = withoutCredits(img);
    int n = 0;
    for (Hue h : {Hue::Grey, Hue::Red, Hue::Green, Hue::Blue})
        n += countHue(scene, h);
    return n;
}

class ScenePaths : public GlTest {
protected:
    // Returns what the cached path drew.
    static Image expectSamePixels(const View& v)
    {
        openTestWindow(v.width, v.height);
        setViewerValues(v.state);
        pinClock(v.ms);
        const Image plain = frameBy(ScenePath::Plain);
        const Image cached = frameBy(ScenePath::Cached);
        EXPECT_EQ(plain.width, v.width) << v;
        EXPECT_EQ(plain.height, v.height) << v;
        EXPECT_EQ(differingPixels(plain, cached), 0) << v;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << v;
        return cached;
    }
};

TEST_F(ScenePaths, NamedExtremesMatchThePlainFrame)
{
    // Else they could all match by drawing nothing; a radius of 10^-6 shows nothing.
    for (const View& v : extremes)
        EXPECT_EQ(scenePixels(expectSamePixels(v)) > 0, v.state.radius > 1e-3) << v;
}

TEST_F(ScenePaths, RandomViewsMatchThePlainFrame)
{
    int shown = 0;
    for (const View& v : randomViews(200)) {
        shown += scenePixels(expectSamePixels(v)) > 0;
        if (HasFailure())
            break;
    }
    // The property says little if the random views show nothing.
    EXPECT_GT(shown, 50);
}

// The cached marker follows every value it was built from.
TEST_F(ScenePaths, CachedMarkerFollowsChangesBetweenFrames)
{
    pinClock(1234);
    void (*const changes[])() = {
        [] { sphereSize = 1.3; }, [] { vectorLength = 1.5f; }, [] { functionFlag = 1; },
        [] { functionFlag = 0; }, [] { slices = 8; },          [] { stacks = 5; },
    };
    AmountSphere = 3;
    display(); // builds the cache for the defaults
    for (auto change : changes) {
        change();
        const Image plain = frameBy(ScenePath::Plain);
        EXPECT_TRUE(plain.rgb == frameBy(ScenePath::Cached).rgb);
    }
}

} // namespace
