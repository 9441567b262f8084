// The view as a link's text, read back bit for bit, and read from anyone without harm.
#include "controls.h"
#include "credits.h"
#include "drag.h"
#include "view_link.h"
#include "viewer_state.h"
#include "support/program_state.h"
#include "support/state_invariant.h"

#include <GL/freeglut.h>
#include <random>
#include <string>
#include <vector>

namespace {

using Link = ProgramStateTest;

std::string times(int n, const std::string& keys)
{
    std::string all;
    for (int i = 0; i < n; i++)
        all += keys;
    return all;
}

// A link read into a state it did not start from, and what it said of it.
ViewerValues followed(const std::string& link, std::vector<LinkNote>* notes = nullptr,
                      LinkedMotion* motion = nullptr)
{
    setViewerValues({9, 2.5, 0.5f, 1.0f, 33.0f, -12.0f, 1, 30, 30});
    std::vector<LinkNote> said;
    const LinkedMotion m = followLink(link, false, said);
    if (notes)
        *notes = said;
    if (motion)
        *motion = m;
    return viewerValues();
}

// Keys as the keys case types them, and what the link then says: each value that
// differs from the start, its step as the docs write it, though the keys left the
// radius at 0.6 less a little and the spacing as a float.
TEST_F(Link, SaysWhatDiffersFromTheStartAsTheStepsTheKeysTook)
{
    struct Case {
        std::string keys;
        int left, up; // presses of the arrows
        const char* link;
    };
    const Case cases[] = {
        {"", 0, 0, ""},
        {"---", 0, 0, "radius=0.4"},
        {"----", 0, 0, "radius=0.3"}, // 0.30000000000000004
        {"!ZZZ_AAAs", 4, 2, "size=3&radius=0.6&spacing=3.4&arrows=0.2&turn=4&tilt=2"},
        {times(7, "-"), 0, 0, "radius=0"},
        {times(20, "a"), 0, 0, "arrows=-0.7"}, // the clamp's -0.699999988
        {times(37, "z"), 0, 0, "spacing=0"},
        {"222" + times(12, "+") + times(5, "x"), -3, -1, "size=11&radius=1.9&spacing=4.2&turn=-3&tilt=-1"},
        // Back and forth, the radius comes back to 0.7 but the keys' 13 presses up leave
        // the run down at 0.09999999999999981: written with every digit.
        {"+-", 0, 0, ""},
        {times(13, "+") + times(30, "-"), 0, 0, "radius=0.099999999999999811"},
    };
    for (const Case& c : cases) {
        resetViewerState();
        typeCharacters(c.keys);
        for (int i = 0; i < std::abs(c.left); i++)
            special(c.left > 0 ? GLUT_KEY_LEFT : GLUT_KEY_RIGHT, 0, 0);
        for (int i = 0; i < std::abs(c.up); i++)
            special(c.up > 0 ? GLUT_KEY_UP : GLUT_KEY_DOWN, 0, 0);
        const ViewerValues reached = viewerValues();
        EXPECT_EQ(viewLink({}), c.link) << c.keys;
        std::vector<LinkNote> notes;
        EXPECT_EQ(followed(c.link, &notes), reached) << c.link;
        EXPECT_TRUE(notes.empty()) << c.link << ": " << notes[0].part;
    }
}

// Whatever the keys and drags leave, its link gives it back bit for bit, with nothing
// to say: random runs of every key that acts, and drags of random length between them.
TEST_F(Link, GivesBackWhatTheKeysAndDragsLeftBitForBit)
{
    std::mt19937 random(1);
    const std::string characters = "12+-asxz";
    const int specials[] = {GLUT_KEY_LEFT, GLUT_KEY_RIGHT, GLUT_KEY_UP, GLUT_KEY_DOWN,
                            GLUT_KEY_PAGE_UP, GLUT_KEY_PAGE_DOWN};
    for (int run = 0; run < 400; run++) {
        resetViewerState();
        const int presses = std::uniform_int_distribution<>(1, 300)(random);
        for (int i = 0; i < presses; i++) {
            const int pick = std::uniform_int_distribution<>(0, 15)(random);
            if (pick < 8)
                applyKey(static_cast<unsigned char>(characters[pick]));
            else if (pick < 14)
                special(specials[pick - 8], 0, 0);
            else {
                mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 200);
                applyMotion(300 + std::uniform_int_distribution<>(-500, 500)(random),
                            200 + std::uniform_int_distribution<>(-500, 500)(random));
                mouse(GLUT_LEFT_BUTTON, GLUT_UP, 0, 0);
            }
        }
        const ViewerValues reached = viewerValues();
        const std::string link = viewLink({});
        std::vector<LinkNote> notes;
        ASSERT_EQ(followed(link, &notes), reached) << link;
        ASSERT_TRUE(notes.empty()) << link << ": " << notes[0].part;
    }
}

// A paused page's link holds the spin's clock and the credits colour as they stood, in
// the cycle's first frames and far into it.
TEST_F(Link, APausedViewHoldsTheSpinsClockAndTheCreditsColour)
{
    for (const int frame : {0, 1, 999, 1000, 1001, 1254, 1510, 2274}) {
        setCreditsFrame(frame);
        const CreditsValues colour = creditsValues();
        EXPECT_EQ(creditsFrame(), frame);
        const std::string link = viewLink({true, 1500, frame});
        EXPECT_EQ(link, frame ? "paused=1500&credits=" + std::to_string(frame) : "paused=1500");
        LinkedMotion motion;
        followed(link, nullptr, &motion);
        EXPECT_TRUE(motion.paused);
        EXPECT_EQ(motion.spinAt, 1500);
        setCreditsFrame(motion.creditsFrame);
        EXPECT_EQ(creditsValues(), colour) << frame;
    }
    LinkedMotion motion;
    followed("paused", nullptr, &motion);
    EXPECT_TRUE(motion.paused);
    EXPECT_EQ(motion.spinAt, 0);
    EXPECT_EQ(viewLink({false, 1500, 5}), "") << "a running page's clock and colour move by themselves";
}

// A link is anyone's: each part the keys cannot reach is taken as the nearest they do
// within the link's bounds, and said; each it cannot read is set aside, and said; the
// rest of the link still counts. Expected: the link of the state reached, and the
// notes (the part, what was taken instead or nothing).
TEST_F(Link, ReadsAnyonesLinkToTheNearestStateTheKeysReach)
{
    struct Case {
        std::string link;
        std::string reaches;
        std::vector<LinkNote> notes;
    };
    const std::string megabyte(1 << 20, 'x');
    const Case cases[] = {
        {"size=4", "size=3", {{"size=4", "3"}}},
        {"size=13&radius=0.4", "size=11&radius=0.4", {{"size=13", "11"}}},
        {"size=0", "size=1", {{"size=0", "1"}}},
        {"radius=0.45", "radius=0.4", {{"radius=0.45", "0.4"}}},
        {"radius=1e308", "radius=100", {{"radius=1e308", "100"}}},
        {"radius=-3", "radius=0", {{"radius=-3", "0"}}},
        {"radius=0.40000000000000002", "radius=0.4", {}},
        {"radius=0.39999999999999997", "radius=0.39999999999999997", {}},
        {"radius=0.42000000000000001", "radius=0.4", {{"radius=0.42000000000000001", "0.4"}}},
        {"spacing=-1", "spacing=0", {{"spacing=-1", "0"}}},
        // Every digit, but below the least the keys leave: a radius of 0, a spacing below 0.
        {"radius=0.0000000000000000", "radius=0", {}}, // the least the keys leave, written so
        {"spacing=-0.00100000000", "spacing=0", {{"spacing=-0.00100000000", "0"}}},
        {"arrows=0.00000000", "arrows=0.00000000", {}}, // a zero with every digit: 9 of them
        {"arrows=-5", "arrows=-0.7", {{"arrows=-5", "-0.7"}}},
        // Clamped at the radius, short of the tenth step's -0.19999997: every digit.
        {"arrows=-0.3&radius=0.2", "radius=0.2&arrows=-0.200000003", {{"arrows=-0.3", "-0.200000003"}}},
        {"turn=1e300&tilt=-1e300", "turn=1e+06&tilt=-1e+06", {{"turn=1e300", "1e+06"}, {"tilt=-1e300", "-1e+06"}}},
        {"turn=9.28125&tilt=-0.5", "turn=9.28125&tilt=-0.5", {}},
        {"radius=NaN&spacing=Infinity&arrows=0x1p3&size=&turn=1e99999&tilt=--1",
         "",
         {{"size=", ""}, {"radius=NaN", ""}, {"spacing=Infinity", ""}, {"arrows=0x1p3", ""},
          {"turn=1e99999", ""}, {"tilt=--1", ""}}},
        {"colour=red&wire", "wire", {{"colour=red", ""}}},
        {"wire=2&paused=soon&credits=5", "", {{"wire=2", ""}, {"paused=soon", ""}, {"credits=5", ""}}},
        {"size=3&size=7", "size=7", {}},
        {"<script>alert(1)</script>&radius=0.5", "radius=0.5", {{"<script>alert(1)</script>", ""}}},
        {"&&radius=0.5&&", "radius=0.5", {}},
        {"radius=0.5&" + times(5000, "a&"), "radius=0.5",
         {{"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""},
          {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""},
          {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""},
          {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""},
          {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""}, {"a", ""},
          {"the rest of the link", ""}}},
        {"size=3&" + megabyte, "size=3",
         {{std::string(40, 'x') + "...", ""}, {"the rest of the link", ""}}},
    };
    for (const Case& c : cases) {
        std::vector<LinkNote> notes;
        followed(c.link, &notes);
        EXPECT_EQ(viewerStateBroken(), "") << c.link.substr(0, 80);
        EXPECT_EQ(viewLink({}), c.reaches) << c.link.substr(0, 80);
        ASSERT_EQ(notes.size(), c.notes.size()) << c.link.substr(0, 80);
        for (std::size_t i = 0; i < notes.size(); i++) {
            EXPECT_EQ(notes[i].part, c.notes[i].part) << c.link.substr(0, 80);
            EXPECT_EQ(notes[i].taken, c.notes[i].taken) << c.link.substr(0, 80);
        }
    }
}

// A link cut short by the page (too long to hand over whole) says so; an empty one is
// the start.
TEST_F(Link, ACutLinkSaysSoAndAnEmptyOneIsTheStart)
{
    std::vector<LinkNote> notes;
    followLink("radius=0.5", true, notes);
    EXPECT_EQ(viewLink({}), "radius=0.5");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].part, "the rest of the link");
    notes.clear();
    resetViewerState();
    const ViewerValues start = viewerValues();
    EXPECT_EQ(followed("", &notes), start);
    EXPECT_TRUE(notes.empty());
}

} // namespace
