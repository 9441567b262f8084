// The cached, culled way of drawing a frame against drawing every shape of every
// marker with GLUT: the pixels must be the same, byte for byte.
#include "credits.h"
#include "scene.h"
#include "viewer_state.h"
#include "support/gl_window.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

namespace {

int fixedClock()
{
    return 1234;
}

// A frame by one path, with the clock and the credits colour pinned.
Image frameBy(ScenePath path)
{
    setScenePath(path);
    r = 255;
    g = b = 0;
    count = 0;
    display();
    return readFront();
}

struct PathCase {
    const char* name;
    int width, height;
    void (*setup)();
};

const PathCase cases[] = {
    {"default", 640, 480, [] {}},
    {"single", 640, 480, [] { AmountSphere = 1; }},
    // Most of the largest lattice lies outside the view.
    {"eleven", 640, 480, [] { AmountSphere = 11; }},
    {"eleven turned", 640, 480,
     [] {
         AmountSphere = 11;
         xRot = 30.0f;
         yRot = -135.0f;
     }},
    {"nine tall window", 300, 500,
     [] {
         AmountSphere = 9;
         yRot = 45.0f;
     }},
    {"wire", 640, 480,
     [] {
         AmountSphere = 7;
         functionFlag = 1;
     }},
    {"large radius", 640, 480,
     [] {
         AmountSphere = 7;
         sphereSize = 2.2;
     }},
    {"long arrows", 640, 480,
     [] {
         AmountSphere = 9;
         vectorLength = 9.0f;
     }},
    {"overhang at its bound", 640, 480,
     [] {
         AmountSphere = 7;
         sphereSize = 0.6;
         vectorLength = static_cast<float>(-0.6);
     }},
    {"no spacing", 640, 480,
     [] {
         AmountSphere = 5;
         spacing = 0.0f;
     }},
    {"close to the eye", 640, 480,
     [] {
         AmountSphere = 11;
         spacing = 6.0f;
         xRot = 10.0f;
     }},
};

class ScenePaths : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override
    {
        resetViewerState();
        setElapsedClock(fixedClock);
    }
    void TearDown() override
    {
        setScenePath(ScenePath::Cached);
        setElapsedClock(nullptr);
        resetViewerState();
        openTestWindow(640, 480);
    }
};

TEST_P(ScenePaths, CachedFrameMatchesThePlainOne)
{
    const PathCase& c = GetParam();
    openTestWindow(c.width, c.height);
    c.setup();
    const Image plain = frameBy(ScenePath::Plain);
    const Image cached = frameBy(ScenePath::Cached);
    ASSERT_EQ(plain.width, c.width);
    ASSERT_GT(countHue(plain, Hue::Grey), 0) << "nothing drawn";
    EXPECT_TRUE(plain.rgb == cached.rgb) << c.name;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Views, ScenePaths, ::testing::ValuesIn(cases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

// The cached marker follows every value it was built from.
TEST(ScenePathsRebuild, CachedMarkerFollowsChangesBetweenFrames)
{
    openTestWindow(640, 480);
    resetViewerState();
    setElapsedClock(fixedClock);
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
    slices = stacks = 30;
    resetViewerState();
    setElapsedClock(nullptr);
}

} // namespace
