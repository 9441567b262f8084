// The credits colour cycle, frame by frame.
#include "credits.h"
#include "support/program_state.h"

namespace {

struct Colour {
    int r, g, b;
    bool operator==(const Colour& o) const
    {
        return r == o.r && g == o.g && b == o.b;
    }
};

std::ostream& operator<<(std::ostream& os, const Colour& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Colour current()
{
    return {r, g, b};
}

// Taken during static initialisation, before any test has stepped the colour; the
// colour and counter are constant-initialised, so they are already in place then.
const Colour atStartup = current();
const int countAtStartup = count;

using CreditsColour = ProgramStateTest;

TEST_F(CreditsColour, StartsRedWithAnEmptyCounter)
{
    EXPECT_EQ(atStartup, (Colour{255, 0, 0}));
    EXPECT_EQ(countAtStartup, 0);
}

// The colour that frame n shows: the step runs before the line is drawn.
TEST_F(CreditsColour, FollowsTheCycleFrameByFrame)
{
    struct Case {
        int frame;
        Colour colour;
    };
    const Case cases[] = {
        {1, {255, 0, 0}},      {1000, {255, 0, 0}},   {1001, {255, 1, 0}},   {1255, {255, 255, 0}},
        {1256, {254, 255, 0}}, {1510, {0, 255, 0}},   {1511, {0, 254, 1}},   {1765, {0, 0, 255}},
        {1766, {1, 0, 255}},   {2020, {255, 0, 255}}, {2021, {255, 0, 254}}, {2275, {255, 0, 0}},
        {2276, {255, 1, 0}},
    };
    int frame = 0;
    for (const Case& c : cases) {
        while (frame < c.frame) {
            stepCreditsColour();
            frame++;
        }
        EXPECT_EQ(current(), c.colour) << "frame " << c.frame;
    }
    EXPECT_EQ(count, 1000);
}

TEST_F(CreditsColour, EveryColourOfTheCycleComesBackAfter1275Frames)
{
    for (int i = 0; i < 1000; i++)
        stepCreditsColour();
    for (int start = 0; start < 1275; start += 97) {
        const Colour first = current();
        for (int i = 0; i < 1275; i++) {
            stepCreditsColour();
            // Always one leg of the cycle: one channel at 255 or a green-blue blend.
            const Colour c = current();
            ASSERT_TRUE(c.r == 255 || c.g == 255 || c.b == 255 || c.g + c.b == 255) << c;
        }
        EXPECT_EQ(current(), first);
        for (int i = 0; i < 97; i++)
            stepCreditsColour();
    }
}

} // namespace
