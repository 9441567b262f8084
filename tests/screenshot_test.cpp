// The screenshot command: the built viewer with its clock pinned, grabbed under Xvfb.
#include <gtest/gtest.h>

#include "support/image.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

Image render(const std::string& out)
{
    const std::string command =
        std::string(QUARNELLE_SOURCE_DIR) + "/scripts/screenshot " + out + " >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Image img = readPng(out);
    std::remove(out.c_str());
    return img;
}

TEST(Screenshot, CommandRendersTheDefaultSceneTheSameEachTime)
{
    const Image first = render("/tmp/quarnelle-shot-1.png");
    const Image second = render("/tmp/quarnelle-shot-2.png");
    ASSERT_EQ(first.width, 640);
    ASSERT_EQ(first.height, 480);
    EXPECT_TRUE(first.rgb == second.rgb) << "the same commit gives the same picture";

    for (auto [x, y] : {std::pair{2, 2}, {637, 2}, {2, 477}})
        EXPECT_EQ(classify(first.at(x, y)), Hue::White);
    EXPECT_GT(countHue(first, Hue::Grey), 20000);
    // The lattice sits in the middle of the window.
    const Rect box = hueBox(withoutCredits(first), Hue::Grey);
    EXPECT_NEAR((box.x0 + box.x1) / 2, 320, 10);
    EXPECT_GT(countColour(first, {255, 0, 0}, creditsBox(640, 480)), 150)
        << "the red credits line";
}

} // namespace
