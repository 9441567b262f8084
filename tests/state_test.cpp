// Viewer state and projection logic, without a window.
#include "controls.h"
#include "shell.h"
#include "viewer_state.h"
#include "support/program_state.h"

#include <GL/freeglut.h>
#include <cmath>
#include <type_traits>
#include <utility>

namespace {

// Taken during static initialisation, before any test has touched the state; the
// state itself is constant-initialised, so it is already in place by then.
const ViewerValues atStartup = viewerValues();

const ViewerValues defaults = {5, 0.7, 3.7f, 0.3f, 0.0f, 0.0f, 0, 30, 30};

using ViewerState = ProgramStateTest;

TEST_F(ViewerState, StartsAtTheDefaultsWithTheirWidths)
{
    EXPECT_EQ(atStartup, defaults);
    static_assert(std::is_same_v<decltype(sphereSize), double>);
    static_assert(std::is_same_v<decltype(spacing), float>);
    static_assert(std::is_same_v<decltype(vectorLength), float>);
    static_assert(std::is_same_v<decltype(xRot), float>);
    static_assert(std::is_same_v<decltype(AmountSphere), int>);
}

// The reset, called itself or through the Home key, from a state where every value
// is off its default; it leaves the sphere subdivisions alone.
TEST_F(ViewerState, ResetAndHomeRestoreEveryDefaultButTheSubdivisions)
{
    const std::pair<const char*, void (*)()> resets[] = {
        {"resetViewerState", resetViewerState},
        {"Home", [] { special(GLUT_KEY_HOME, 0, 0); }},
    };
    for (auto [name, reset] : resets) {
        SCOPED_TRACE(name);
        setViewerValues({11, 2.5, 0.0f, -2.5f, -720.0f, 33.0f, 1, 7, 9});
        reset();
        ViewerValues expected = defaults;
        expected.slices = 7;
        expected.stacks = 9;
        EXPECT_EQ(viewerValues(), expected);
    }
}

struct FrustumCase {
    int width, height;
    double left, right, bottom, top;
};

TEST(Frustum, FollowsTheWindowShapeWithTheHalfRatioThreshold)
{
    const float third = 100.0f / 300.0f;
    const double justAbove = 201.0f / 400.0f;
    const FrustumCase cases[] = {
        {640, 480, -1.3333333730697632, 1.3333333730697632, -1, 1}, // the 32-bit ratio
        {480, 640, -0.75, 0.75, -1, 1},
        {300, 100, -3, 3, -1, 1},
        {100, 300, -1, 1, -1.0 / third, 1.0 / third}, // about 2.99999991, not 3
        {200, 400, -1, 1, -2, 2},                     // exactly 0.5: second branch
        {201, 400, -justAbove, justAbove, -1, 1},     // just above: half the size
        {1, 1, -1, 1, -1, 1},
    };
    for (const FrustumCase& c : cases) {
        const Frustum f = frustumFor(c.width, c.height);
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        EXPECT_DOUBLE_EQ(f.left, c.left);
        EXPECT_DOUBLE_EQ(f.right, c.right);
        EXPECT_DOUBLE_EQ(f.bottom, c.bottom);
        EXPECT_DOUBLE_EQ(f.top, c.top);
        EXPECT_EQ(f.zNear, 2.0);
        EXPECT_EQ(f.zFar, 100.0);
    }
    EXPECT_NE(frustumFor(100, 300).top, 3.0);
}

TEST(Frustum, ZeroHeightGivesANonFiniteFrustum)
{
    const Frustum wide = frustumFor(640, 0);
    EXPECT_TRUE(std::isinf(wide.right));
    const Frustum empty = frustumFor(0, 0);
    EXPECT_FALSE(std::isfinite(empty.top));
}

} // namespace
