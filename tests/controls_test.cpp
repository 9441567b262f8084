// Keys against the viewer state, bit for bit, without a window.
#include "controls.h"
#include "credits.h"
#include "viewer_state.h"
#include "support/program_state.h"
#include "support/state_invariant.h"

#include <GL/freeglut.h>
#include <algorithm>
#include <random>
#include <string>

namespace {

std::string times(int n, char c)
{
    return std::string(static_cast<std::size_t>(n), c);
}

using Controls = ProgramStateTest;

TEST_F(Controls, LatticeSizeStepsByTwoBetweenOneAndEleven)
{
    struct Case {
        const char* keys;
        int expected;
    };
    const Case cases[] = {
        {"1", 3},  {"11", 1},   {"111", 1},   {"!!", 1},        {"2", 7},
        {"22", 9}, {"222", 11}, {"2222", 11}, {"\"\"\"\"", 11}, {"1112", 3},
    };
    for (const Case& c : cases) {
        resetViewerState();
        typeCharacters(c.keys);
        EXPECT_EQ(AmountSphere, c.expected) << c.keys;
    }
}

// The values the arithmetic of doubles and floats really passes through.
TEST_F(Controls, SizesFollowTheirExactArithmetic)
{
    struct Case {
        std::string keys;
        double radius;
        float overhang, gap;
    };
    const Case cases[] = {
        {"+", 0.7 + 0.1, 0.3f, 3.7f},
        {"=", 0.7 + 0.1, 0.3f, 3.7f},
        {"s", 0.7, 0.3500000238418579f, 3.7f},
        {"S", 0.7, 0.3500000238418579f, 3.7f},
        {"x", 0.7, 0.3f, 3.799999952316284f},
        {"X", 0.7, 0.3f, 3.799999952316284f},
        // The sixth press leaves 0.10000000000000003, still above the guard.
        {times(7, '-'), 2.7755575615628914e-17, 0.3f, 3.7f},
        {times(9, '_'), 2.7755575615628914e-17, 0.3f, 3.7f},
        {times(12, '+') + times(30, '-'), 2.7755575615628914e-17, 0.3f, 3.7f},
        {times(13, '+') + times(30, '-'), 0.09999999999999981, 0.3f, 3.7f},
        {times(32, '+') + times(50, '-'), 0.09999999999999981, 0.3f, 3.7f},
        {times(37, 'z'), 0.7, 0.3f, 1.3276934396344586e-06f},
        {times(60, 'Z'), 0.7, 0.3f, 1.3276934396344586e-06f},
        // Stepped in floats, these two would end at 7.4505806e-09 and 1.3262033e-06.
        {times(6, 'a'), 0.7, 8.195638834251895e-09f, 3.7f},
        {times(19, 'a'), 0.7, -0.6500000357627869f, 3.7f},
        // The twentieth would pass -0.7: clamped to -0.7 as a float, and stays there.
        {times(20, 'a'), 0.7, -0.699999988079071f, 3.7f},
        {times(40, 'A'), 0.7, -0.699999988079071f, 3.7f},
        // At the bound, a smaller radius raises the overhang in the same press.
        {times(20, 'a') + "-", 0.7 - 0.1, static_cast<float>(-(0.7 - 0.1)), 3.7f},
    };
    for (const Case& c : cases) {
        resetViewerState();
        typeCharacters(c.keys);
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(sphereSize, c.radius);
        EXPECT_EQ(vectorLength, c.overhang);
        EXPECT_EQ(spacing, c.gap);
        EXPECT_GE(spacing, 0.0f);
    }
}

TEST_F(Controls, EveryCharacterRunsTheOverhangClamp)
{
    for (unsigned char c : {' ', 'q', '\x1b', '\x7f', '\r', '\b', '\t'}) {
        resetViewerState();
        vectorLength = -5.0f;
        applyKey(c);
        EXPECT_EQ(vectorLength, -0.699999988079071f) << int(c);
        EXPECT_EQ(sphereSize, 0.7);
        EXPECT_EQ(spacing, 3.7f);
        EXPECT_EQ(AmountSphere, 5);
    }
}

TEST_F(Controls, SpecialKeysTurnTheViewSwitchStyleAndReset)
{
    struct Case {
        int code;
        float x, y;
        int flag;
    };
    const Case cases[] = {
        {GLUT_KEY_LEFT, 0, 1, 0},  {GLUT_KEY_RIGHT, 0, -1, 0},  {GLUT_KEY_UP, 1, 0, 0},
        {GLUT_KEY_DOWN, -1, 0, 0}, {GLUT_KEY_PAGE_UP, 0, 0, 1}, {GLUT_KEY_PAGE_DOWN, 0, 0, 0},
        {GLUT_KEY_END, 0, 0, 0},   {GLUT_KEY_INSERT, 0, 0, 0},  {GLUT_KEY_F1, 0, 0, 0},
        {GLUT_KEY_F12, 0, 0, 0},
    };
    for (const Case& c : cases) {
        resetViewerState();
        special(c.code, 0, 0);
        EXPECT_EQ(xRot, c.x) << c.code;
        EXPECT_EQ(yRot, c.y) << c.code;
        EXPECT_EQ(functionFlag, c.flag) << c.code;
    }

    // Never wrapped, and no clamp from special keys.
    vectorLength = -5.0f;
    for (int i = 0; i < 400; i++)
        special(GLUT_KEY_LEFT, 0, 0);
    EXPECT_EQ(yRot, 400.0f);
    EXPECT_EQ(vectorLength, -5.0f);
}

// Home resets the view, not the credits: their colour and frame count stay, at every
// stage of the cycle, and the cycle goes on from there.
TEST_F(Controls, HomeLeavesTheCreditsColourAndFrameCountAlone)
{
    for (int frames : {0, 1, 500, 1000, 1300, 1700, 2100}) {
        setCreditsValues({255, 0, 0, 0});
        for (int i = 0; i < frames; i++)
            stepCreditsColour();
        const int before[4] = {r, g, b, count};
        special(GLUT_KEY_PAGE_UP, 0, 0);
        special(GLUT_KEY_HOME, 0, 0);
        const int after[4] = {r, g, b, count};
        EXPECT_TRUE(std::equal(before, before + 4, after)) << "after " << frames << " frames";
        stepCreditsColour();
        const int next[4] = {r, g, b, count};
        EXPECT_TRUE(frames < 1000 ? next[3] == before[3] + 1
                                  : !std::equal(before, before + 3, next))
            << "the cycle stopped after " << frames << " frames";
    }
}

// Long random mixes of every key, listed or not, keep the state in its ranges.
TEST_F(Controls, RandomKeyStormsKeepTheInvariants)
{
    const std::string listed = "1!2\"+=-_aAsSxXzZ";
    const int specials[] = {GLUT_KEY_LEFT, GLUT_KEY_RIGHT,   GLUT_KEY_UP,
                            GLUT_KEY_DOWN, GLUT_KEY_PAGE_UP, GLUT_KEY_PAGE_DOWN,
                            GLUT_KEY_HOME, GLUT_KEY_END,     GLUT_KEY_F5};
    std::mt19937 rng(20261215);
    for (int run = 0; run < 20; run++) {
        resetViewerState();
        for (int i = 0; i < 5000; i++) {
            const unsigned pick = rng() % 100;
            if (pick < 80)
                applyKey(static_cast<unsigned char>(listed[rng() % listed.size()]));
            else if (pick < 90)
                applyKey(static_cast<unsigned char>(rng() % 256));
            else
                special(specials[rng() % std::size(specials)], 0, 0);

            ASSERT_EQ(viewerStateBroken(), "");
        }
    }
}

} // namespace
