// The command line as glutInit reads it: the values of -display and -geometry, and
// which -geometry options give the window's size (those freeglut would otherwise size
// the window from memory it never set).
#include "glut_options.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<char*> commandLine(std::vector<std::string>& args)
{
    std::vector<char*> argv{const_cast<char*>("quarnelle")};
    for (std::string& a : args)
        argv.push_back(a.data());
    return argv;
}

bool givesSize(std::vector<std::string> args)
{
    std::vector<char*> argv = commandLine(args);
    return geometryGivesSize(static_cast<int>(argv.size()), argv.data());
}

bool givesNoArea(std::vector<std::string> args)
{
    std::vector<char*> argv = commandLine(args);
    return geometryGivesNoArea(static_cast<int>(argv.size()), argv.data());
}

std::string quoted(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& a : args)
        line += " '" + a + "'";
    return line;
}

TEST(GlutOptions, TheLastValueOfAnOptionCountsAndValuesAreNeverOptions)
{
    struct Case {
        std::vector<std::string> args;
        const char* display; // null: none
    };
    const Case cases[] = {
        {{}, nullptr},
        {{"-display", ":5"}, ":5"},
        {{"-display", ":5", "-display", ":6"}, ":6"},
        {{"-display"}, nullptr}, // glutInit stops there with an error
        {{":5"}, nullptr},
        // Each option takes the next argument, whatever it looks like.
        {{"-geometry", "-display", ":5"}, nullptr},
        {{"-display", "-geometry", "300x200"}, "-geometry"},
        {{"-geometry", "300x200", "-display", ":5"}, ":5"},
        {{"-iconic", "-display", ":5"}, ":5"},
    };
    for (Case c : cases) {
        std::vector<char*> argv = commandLine(c.args);
        const char* display = optionValue(static_cast<int>(argv.size()), argv.data(), "-display");
        EXPECT_STREQ(display, c.display) << quoted(c.args);
    }
}

TEST(GlutOptions, GeometryGivesASizeOnlyWhenItParsesWithWidthAndHeight)
{
    struct Case {
        std::vector<std::string> args;
        bool size;
    };
    const Case cases[] = {
        {{"-geometry", "300x200"}, true},
        {{"-geometry", "=300X200"}, true},
        {{"-geometry", "300x200+10+20"}, true},
        {{"-geometry", "300x200-0-0"}, true},
        {{"-geometry", "300x200+-10--20"}, true},
        {{"-geometry", "300x200+10"}, true},
        {{"-geometry", "0x0"}, true}, // a size, if not one X can make (below)
        // The last -geometry counts, as in freeglut.
        {{"-geometry", "abc", "-geometry", "300x200"}, true},
        {{"-geometry", "300x200", "-geometry", "+5+5"}, false},
        // No size, or none X can parse.
        {{}, false},
        {{"-geometry", "+100+100"}, false},
        {{"-geometry", "-0-0"}, false},
        {{"-geometry", "300"}, false},
        {{"-geometry", "x200"}, false},
        {{"-geometry", "abc"}, false},
        {{"-geometry", ""}, false},
        {{"-geometry", "300x"}, false},
        {{"-geometry", "300x200+"}, false},
        {{"-geometry", "300x200+1+2+3"}, false},
        {{"-geometry", "300x200 "}, false},
        {{"-geometry"}, false},
        {{"-display", "-geometry", "x"}, false}, // a display's name, not the option
        {{"-geometry", "-display", "300x200"}, false},
        {{"300x200"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(givesSize(c.args), c.size) << quoted(c.args);
}

// A size without area is one no window can have; a geometry without a size has none
// to judge.
TEST(GlutOptions, GeometryOfNoAreaIsOneOfZeroOrLessWidthOrHeight)
{
    struct Case {
        std::vector<std::string> args;
        bool noArea;
    };
    const Case cases[] = {
        {{"-geometry", "0x0"}, true},        {{"-geometry", "0x100+5+5"}, true},
        {{"-geometry", "100x0"}, true},      {{"-geometry", "=0X0"}, true},
        {{"-geometry", "100x-5"}, true},     {{"-geometry", "1x1"}, false},
        {{"-geometry", "300x200"}, false},   {{"-geometry", "+0+0"}, false},
        {{"-geometry", "0"}, false},         {{}, false},
        {{"-geometry", "0x0", "-geometry", "10x10"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(givesNoArea(c.args), c.noArea) << quoted(c.args);
}

} // namespace
