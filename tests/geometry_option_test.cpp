// Which -geometry options give the window's size: those freeglut would otherwise
// size the window from memory it never set.
#include "geometry_option.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

bool givesSize(std::vector<std::string> args)
{
    std::vector<char*> argv{const_cast<char*>("quarnelle")};
    for (std::string& a : args)
        argv.push_back(a.data());
    return geometryGivesSize(static_cast<int>(argv.size()), argv.data());
}

TEST(GeometryOption, GivesASizeOnlyWhenItParsesWithWidthAndHeight)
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
        {{"-geometry", "0x0"}, true}, // a size, if not one X can make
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
        {{"300x200"}, false},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += " '" + a + "'";
        EXPECT_EQ(givesSize(c.args), c.size) << line;
    }
}

} // namespace
