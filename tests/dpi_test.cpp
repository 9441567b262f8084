// The scale a screen's DPI asks for, as the desktop and Windows give it, and what a bad
// value gives instead: never a crash, and never a scale GL could not draw.
#include "dpi.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

TEST(Dpi, ScaleOfTheDpiAsText)
{
    struct Case {
        const char* text;
        double scale;
    };
    const Case cases[] = {
        {"96", 1.0},   {"144", 1.5},   {"192", 2.0},    {"120", 1.25},  {" 192\t", 2.0},
        {"384", 4.0},  {"500", 4.0},   {"1e6", 4.0},    {"96.5", 96.5 / 96},
        // No DPI at all, and less than 96: the viewer's own pixels.
        {nullptr, 1.0}, {"", 1.0},     {"abc", 1.0},    {"192dpi", 1.0}, {"1 92", 1.0},
        {"0", 1.0},    {"-192", 1.0},  {"nan", 1.0},    {"inf", 1.0},   {"-inf", 1.0},
        {"1e400", 1.0}, {"72", 1.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaleOfDpiText(c.text), c.scale) << (c.text ? c.text : "(missing)");
}

TEST(Dpi, ScaleOfTheDpiAsANumber)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, double> cases[] = {{96, 1}, {144, 1.5}, {192, 2}, {288, 3},  {384, 4},
                                               {385, 4}, {0, 1},    {-96, 1}, {nan, 1}, {inf, 1}};
    for (const auto& [dpi, scale] : cases)
        EXPECT_EQ(scaleOfDpi(dpi), scale) << dpi;
}

} // namespace
