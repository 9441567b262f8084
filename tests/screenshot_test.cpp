// The screenshot command: the built viewer with its clock pinned, grabbed under Xvfb,
// gives the README's picture.
#include <gtest/gtest.h>

#include "support/pictures.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

TEST(Screenshot, CommandRendersTheReadmePicture)
{
    const char* build = std::getenv("QUARNELLE_BUILD");
    ASSERT_NE(build, nullptr) << "ctest names the build tree";
    const std::string out = std::string(build) + "/screenshot-" + std::to_string(getpid()) + ".png";
    const std::string command =
        std::string(QUARNELLE_SOURCE_DIR) + "/scripts/screenshot " + out + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Image shot = readPng(out);
    std::remove(out.c_str());
    EXPECT_TRUE(matchesReference(shot, "screenshot"));
}

} // namespace
