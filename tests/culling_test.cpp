// Which markers the frame may skip, checked against the clip volume of the frustum
// the window sets.
#include "culling.h"
#include "shell.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

using Matrix = std::array<float, 16>; // column-major, as GL returns it

Matrix product(const Matrix& a, const Matrix& b)
{
    Matrix m{};
    for (int row = 0; row < 4; row++)
        for (int col = 0; col < 4; col++)
            for (int k = 0; k < 4; k++)
                m[col * 4 + row] += a[k * 4 + row] * b[col * 4 + k];
    return m;
}

Matrix translation(float x, float y, float z)
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

// About a unit axis, the textbook form of glRotate.
Matrix rotation(double degrees, double x, double y, double z)
{
    const double a = degrees * 3.14159265358979323846 / 180;
    const double c = std::cos(a), s = std::sin(a), t = 1 - c;
    return {float(t * x * x + c),
            float(t * x * y + s * z),
            float(t * x * z - s * y),
            0,
            float(t * x * y - s * z),
            float(t * y * y + c),
            float(t * y * z + s * x),
            0,
            float(t * x * z + s * y),
            float(t * y * z - s * x),
            float(t * z * z + c),
            0,
            0,
            0,
            0,
            1};
}

// The textbook form of glFrustum, for the frustum resize sets in a window.
Matrix projection(int width, int height)
{
    const Frustum f = frustumFor(width, height);
    const double l = f.left, r = f.right, b = f.bottom, t = f.top, n = f.zNear;
    return {float(2 * n / (r - l)),
            0,
            0,
            0,
            0,
            float(2 * n / (t - b)),
            0,
            0,
            float((r + l) / (r - l)),
            float((t + b) / (t - b)),
            float(-(f.zFar + n) / (f.zFar - n)),
            -1,
            0,
            0,
            float(-2 * f.zFar * n / (f.zFar - n)),
            0};
}

bool mayShow(const CullView& view, float x, float y, float z)
{
    const float c[3] = {x, y, z};
    return markerMayShow(view, c);
}

TEST(Culling, BoundHoldsSphereShaftsAndHeads)
{
    struct Case {
        double radius, overhang, bound;
    };
    const Case cases[] = {
        {0.7, 0.3, 1.0 + 0.7 / 4 + 0.7 / 6},   // the arrows reach furthest
        {0.7, -0.7, 0.7},                      // shafts of length 0: the sphere
        {0.7, -10.0, 9.3 + 0.7 / 4 + 0.7 / 6}, // reaching back through the sphere
        {2.0, 5.0, 7.0 + 0.5 + 2.0 / 6},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(markerBound(c.radius, c.overhang), c.bound)
            << c.radius << " " << c.overhang;
}

// Eye 30 units back in a square window, whose frustum is 1 wide at near 2 and ends
// at 100: the left plane has the inward normal (2, 0, -1) / sqrt(5) in eye space, so
// a centre at x = -15 - d * sqrt(5) / 2 on the z = -30 plane lies d outside it.
// Likewise for the near and far planes along z.
TEST(Culling, SkipsExactlyWhatLiesFartherOutsideThanTheBound)
{
    const Matrix view = translation(0, 0, -30);
    const Matrix proj = projection(480, 480);
    const double bound = 1.5;
    const CullView cull = cullView(view.data(), proj.data(), bound);
    const float half = float(std::sqrt(5.0) / 2);
    struct Case {
        const char* name;
        float x, y, z;
        bool shown;
    };
    const Case cases[] = {
        {"centre", 0, 0, 0, true},
        {"just inside the left bound", -15 - half * 1.49f, 0, 0, true},
        {"just outside the left bound", -15 - half * 1.51f, 0, 0, false},
        {"just inside the top bound", 0, 15 + half * 1.49f, 0, true},
        {"just outside the top bound", 0, 15 + half * 1.51f, 0, false},
        {"touching the near plane", 0, 0, 28 + 1.49f, true},
        {"beyond the near plane", 0, 0, 28 + 1.51f, false},
        {"behind the eye", 0, 0, 40, false},
        {"touching the far plane", 0, 0, -70 - 1.49f, true},
        {"beyond the far plane", 0, 0, -70 - 1.51f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mayShow(cull, c.x, c.y, c.z), c.shown) << c.name;
}

// A window without height gives GL a projection of infinities or NaNs.
TEST(Culling, NonFiniteProjectionSkipsNothing)
{
    const float inf = std::numeric_limits<float>::infinity();
    const Matrix view = translation(0, 0, -30);
    for (const Matrix& proj : {projection(640, 0), projection(0, 0)}) {
        const CullView cull = cullView(view.data(), proj.data(), 1.0);
        EXPECT_TRUE(mayShow(cull, 1000, 1000, 1000));
        EXPECT_TRUE(mayShow(cull, 0, 0, 500));
    }
    const CullView unbounded = cullView(view.data(), projection(480, 480).data(), inf);
    EXPECT_TRUE(mayShow(unbounded, 1000, 1000, 1000));
}

// Whatever is skipped projects wholly outside the clip volume: every sampled point of
// its bounding sphere, through the same matrices, under random views and windows.
TEST(Culling, SkippedMarkersProjectOutsideTheClipVolume)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int skipped = 0, shown = 0;
    for (int trial = 0; trial < 200; trial++) {
        // Windows from 20 times wider than tall to 20 times taller than wide.
        const int width = static_cast<int>(std::lround(400 * std::exp(unit(rng) * 1.5)));
        const int height = static_cast<int>(std::lround(400 * std::exp(unit(rng) * 1.5)));
        const Matrix proj = projection(width, height);
        const Matrix view =
            product(product(translation(0, 0, -30), rotation(unit(rng) * 1e4, 1, 0, 0)),
                    rotation(unit(rng) * 1e4, 0, 1, 0));
        const float gap = float(1.0 + unit(rng) * 0.9) * 4.0f;
        const double bound = markerBound(0.5 + std::fabs(unit(rng)), unit(rng) * 3);
        const CullView cull = cullView(view.data(), proj.data(), bound);
        const Matrix clip = product(proj, view);

        for (int i = -5; i <= 5; i++)
            for (int j = -5; j <= 5; j++)
                for (int k = -5; k <= 5; k++) {
                    if (mayShow(cull, gap * i, gap * j, gap * k)) {
                        shown++;
                        continue;
                    }
                    skipped++;
                    for (int s = 0; s < 20; s++) {
                        double d[3] = {unit(rng), unit(rng), unit(rng)};
                        const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                        const double p[4] = {gap * i + bound * d[0] / len,
                                             gap * j + bound * d[1] / len,
                                             gap * k + bound * d[2] / len, 1.0};
                        double c[4] = {};
                        for (int row = 0; row < 4; row++)
                            for (int col = 0; col < 4; col++)
                                c[row] += clip[col * 4 + row] * p[col];
                        const bool inside = std::fabs(c[0]) <= c[3] && std::fabs(c[1]) <= c[3] &&
                                            std::fabs(c[2]) <= c[3];
                        ASSERT_FALSE(inside)
                            << "site " << i << "," << j << "," << k << " trial " << trial;
                    }
                }
    }
    EXPECT_GT(skipped, 10000);
    EXPECT_GT(shown, 10000);
}

} // namespace
