// Which markers the frame may skip, checked against the projection itself.
#include "culling.h"
#include "shell.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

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

int visibleOf(int amount)
{
    int n = 0;
    const int half = amount / 2;
    for (int i = -half; i <= half; i++)
        for (int j = -half; j <= half; j++)
            for (int k = -half; k <= half; k++)
                n += markerMayShow(i, j, k);
    return n;
}

TEST(Culling, SkipsMarkersOutsideTheDefaultViewOfTheLargestLattice)
{
    cullingBegin(frustumFor(640, 480), 0.0f, 0.0f, 3.7f, markerBound(0.7, 0.3));
    EXPECT_EQ(visibleOf(5), 125) << "the default lattice fits the window";
    const int shown = visibleOf(11);
    EXPECT_LT(shown, 1331 * 3 / 4);
    EXPECT_GT(shown, 343);
    EXPECT_TRUE(markerMayShow(0, 0, 0));
    EXPECT_FALSE(markerMayShow(5, 5, 5)); // front corner, far off to the side
}

TEST(Culling, NonFiniteFrustumSkipsNothing)
{
    for (const Frustum& f : {frustumFor(640, 0), frustumFor(0, 0)}) {
        cullingBegin(f, 0.0f, 0.0f, 3.7f, 1.0);
        EXPECT_EQ(visibleOf(11), 1331);
    }
    cullingBegin(frustumFor(640, 480), 0.0f, std::numeric_limits<float>::infinity(), 3.7f, 1.0);
    EXPECT_EQ(visibleOf(11), 1331);
}

// Whatever is skipped projects wholly outside the clip volume: every point of its
// bounding sphere, through the same matrices GL builds.
TEST(Culling, SkippedMarkersProjectOutsideTheClipVolume)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int skipped = 0;
    for (int trial = 0; trial < 200; trial++) {
        const int w = 50 + static_cast<int>(rng() % 900), h = 50 + static_cast<int>(rng() % 900);
        const Frustum f = frustumFor(w, h);
        const float xr = static_cast<float>(unit(rng) * 180),
                    yr = static_cast<float>(unit(rng) * 180);
        const float gap = static_cast<float>(1.0 + unit(rng) * 0.9) * 4.0f;
        const double bound = markerBound(0.5 + std::fabs(unit(rng)), unit(rng) * 3);
        cullingBegin(f, xr, yr, gap, bound);

        const double pi = 3.14159265358979323846;
        const double cx = std::cos(xr * pi / 180), sx = std::sin(xr * pi / 180);
        const double cy = std::cos(yr * pi / 180), sy = std::sin(yr * pi / 180);
        for (int i = -5; i <= 5; i++)
            for (int j = -5; j <= 5; j++)
                for (int k = -5; k <= 5; k++) {
                    if (markerMayShow(i, j, k))
                        continue;
                    skipped++;
                    for (int s = 0; s < 20; s++) {
                        double d[3] = {unit(rng), unit(rng), unit(rng)};
                        const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                        const double p[3] = {gap * i + bound * d[0] / len,
                                             gap * j + bound * d[1] / len,
                                             gap * k + bound * d[2] / len};
                        // Ry then Rx, then 30 units back.
                        const double a[3] = {cy * p[0] + sy * p[2], p[1], -sy * p[0] + cy * p[2]};
                        const double e[3] = {a[0], cx * a[1] - sx * a[2],
                                             sx * a[1] + cx * a[2] - 30};
                        const double clipW = -e[2];
                        const double clipX =
                            (2 * f.zNear * e[0] + (f.right + f.left) * e[2]) / (f.right - f.left);
                        const double clipY =
                            (2 * f.zNear * e[1] + (f.top + f.bottom) * e[2]) / (f.top - f.bottom);
                        const double clipZ = (-(f.zFar + f.zNear) * e[2] - 2 * f.zFar * f.zNear) /
                                             (f.zFar - f.zNear);
                        const bool inside = std::fabs(clipX) <= clipW &&
                                            std::fabs(clipY) <= clipW && std::fabs(clipZ) <= clipW;
                        ASSERT_FALSE(inside)
                            << "site " << i << "," << j << "," << k << " trial " << trial;
                    }
                }
    }
    EXPECT_GT(skipped, 10000);
}

} // namespace
