// The credits colour cycle, frame by frame.
#include "credits.h"
#include "support/program_state.h"

namespace {

// Taken during static initialisation, before any test has stepped the colour; the
// colour and counter are constant-initialised, so they are already in place then.
const CreditsValues atStartup = creditsValues();

using CreditsColour = ProgramStateTest;

TEST_F(CreditsColour, StartsRedWithAnEmptyCounter)
{
    EXPECT_EQ(atStartup, (CreditsValues{255, 0, 0, 0}));
}

// The colour that frame n shows: the step runs before the line is drawn.
TEST_F(CreditsColour, FollowsTheCycleFrameByFrame)
{
    struct Case {
        int frame;
        CreditsValues shown; // the counter stops at 1000
    };
    const Case cases[] = {
        {1, {255, 0, 0, 1}},         {1000, {255, 0, 0, 1000}},   {1001, {255, 1, 0, 1000}},
        {1255, {255, 255, 0, 1000}}, {1256, {254, 255, 0, 1000}}, {1510, {0, 255, 0, 1000}},
        {1511, {0, 254, 1, 1000}},   {1765, {0, 0, 255, 1000}},   {1766, {1, 0, 255, 1000}},
        {2020, {255, 0, 255, 1000}}, {2021, {255, 0, 254, 1000}}, {2275, {255, 0, 0, 1000}},
        {2276, {255, 1, 0, 1000}},
    };
    int frame = 0;
    for (const Case& c : cases) {
        while (frame < c.frame) {
            stepCreditsColour();
            frame++;
        }
        EXPECT_EQ(creditsValues(), c.shown) << "frame " << c.frame;
    }
}

TEST_F(CreditsColour, EveryColourOfTheCycleComesBackAfter1275Frames)
{
    for (int i = 0; i < 1000; i++)
        stepCreditsColour();
    for (int start = 0; start < 1275; start += 97) {
        const CreditsValues first = creditsValues();
        for (int i = 0; i < 1275; i++) {
            stepCreditsColour();
            // Always one leg of the cycle: one channel at 255 or a green-blue blend.
            const CreditsValues c = creditsValues();
            ASSERT_TRUE(c.r == 255 || c.g == 255 || c.b == 255 || c.g + c.b == 255) << c;
        }
        EXPECT_EQ(creditsValues(), first);
        for (int i = 0; i < 97; i++)
            stepCreditsColour();
    }
}

// The page's pause holds the colour: frames drawn meanwhile step neither the counter
// nor the colour, and once let go the cycle goes on from where it stood.
TEST_F(CreditsColour, AHeldColourStaysAndGoesOnWhereItStoodOnceLetGo)
{
    for (const CreditsValues from :
         {CreditsValues{255, 0, 0, 998}, CreditsValues{255, 254, 0, 1000}}) {
        setCreditsValues(from);
        holdCreditsColour(true);
        for (int i = 0; i < 300; i++)
            stepCreditsColour();
        EXPECT_EQ(creditsValues(), from);
        holdCreditsColour(false);
        stepCreditsColour();
        stepCreditsColour();
        stepCreditsColour();
        const CreditsValues after =
            from.count == 998 ? CreditsValues{255, 1, 0, 1000} : CreditsValues{253, 255, 0, 1000};
        EXPECT_EQ(creditsValues(), after) << "from " << from;
    }
}

} // namespace
