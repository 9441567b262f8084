// Whole frames against the committed reference pictures: every pixel counts, so a
// change of shading, colour, light or material shows as surely as a moved shape.
#include "controls.h"
#include "scene.h"
#include "support/gl_test.h"
#include "support/pictures.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A window, keys typed in it and the spin's clock: one reference picture each.
struct Reference {
    const char* name;
    int width, height;
    std::string keys;          // character keys, in order
    std::vector<int> specials; // then special keys, in order
    int ms;
};

const Reference references[] = {
    // The README's picture: the default scene as scripts/screenshot renders it; the
    // same scene as the clock moves on.
    {"screenshot", 640, 480, "", {}, 1500},
    {"later", 640, 480, "", {}, 3700},
    // One sphere filling much of the window, where shading and highlight show most:
    // solid, then as a wire frame.
    {"close-solid", 640, 480, "11" + std::string(40, '+') + "sss", {}, 700},
    {"close-wire", 640, 480, "11" + std::string(40, '+') + "sss", {GLUT_KEY_PAGE_UP}, 700},
    // A run of keys: larger lattice, sizes, arrows and a turned view.
    {"after-keys",
     640,
     480,
     "2xxxxz--aaaaS",
     {GLUT_KEY_LEFT, GLUT_KEY_LEFT, GLUT_KEY_LEFT, GLUT_KEY_UP, GLUT_KEY_UP, GLUT_KEY_DOWN,
      GLUT_KEY_LEFT, GLUT_KEY_PAGE_UP, GLUT_KEY_PAGE_DOWN, GLUT_KEY_LEFT},
     2300},
    // A shorter run on a small lattice: what the browser's test types.
    {"keys",
     640,
     480,
     "1zzz-aaaS",
     {GLUT_KEY_LEFT, GLUT_KEY_LEFT, GLUT_KEY_LEFT, GLUT_KEY_UP, GLUT_KEY_UP, GLUT_KEY_PAGE_UP,
      GLUT_KEY_PAGE_DOWN, GLUT_KEY_LEFT},
     2300},
    // Wider than tall, and taller than wide but less than twice as tall.
    {"wide", 1000, 300, "", {}, 500},
    {"tall", 360, 600, "z", {GLUT_KEY_UP}, 3100},
};

void PrintTo(const Reference& c, std::ostream* os)
{
    *os << c.name;
}

class GoldenTest : public GlTest, public ::testing::WithParamInterface<Reference> {};

TEST_P(GoldenTest, FrameMatchesTheReferencePicture)
{
    const Reference& c = GetParam();
    openTestWindow(c.width, c.height);
    pinClock(c.ms);
    for (char ch : c.keys)
        applyKey(static_cast<unsigned char>(ch));
    for (int code : c.specials)
        special(code, 0, 0);
    display();
    EXPECT_TRUE(matchesReference(readFront(), c.name));
}

INSTANTIATE_TEST_SUITE_P(Pictures, GoldenTest, ::testing::ValuesIn(references),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
