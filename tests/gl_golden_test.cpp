// Whole frames against the committed reference pictures: every pixel counts, so a
// change of shading, colour, light or material shows as surely as a moved shape.
#include "controls.h"
#include "scene.h"
#include "screen.h"
#include "support/gl_test.h"
#include "support/pictures.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

void PrintTo(const Reference& c, std::ostream* os)
{
    *os << c.name;
}

namespace {

class GoldenTest : public GlTest, public ::testing::WithParamInterface<Reference> {};

TEST_P(GoldenTest, FrameMatchesTheReferencePicture)
{
    const Reference& c = GetParam();
    openTestWindow(c.width, c.height);
    setScreenScale(c.scale);
    pinClock(c.ms);
    for (const CaseKey& k : c.keys) {
        if (k.special)
            special(k.code, 0, 0);
        else
            applyKey(static_cast<unsigned char>(k.code));
    }
    EXPECT_TRUE(matchesReference(drawnFrame(), c.name));
}

INSTANTIATE_TEST_SUITE_P(Pictures, GoldenTest, ::testing::ValuesIn(references()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

} // namespace
