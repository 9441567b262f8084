// A drag against the viewer state, bit for bit, without a window.
#include "controls.h"
#include "drag.h"
#include "screen.h"
#include "viewer_state.h"
#include "support/program_state.h"

#include <GL/freeglut.h>
#include <vector>

namespace {

using Drag = ProgramStateTest;

// One event of GLUT's: a button going down or up at a place, or the pointer moving.
struct Event {
    enum { Down, Up, Move } kind;
    int x, y;
    int button = GLUT_LEFT_BUTTON;
};

Event down(int x, int y, int button = GLUT_LEFT_BUTTON)
{
    return {Event::Down, x, y, button};
}
Event up(int x, int y, int button = GLUT_LEFT_BUTTON)
{
    return {Event::Up, x, y, button};
}
Event move(int x, int y)
{
    return {Event::Move, x, y};
}

void play(const std::vector<Event>& events)
{
    for (const Event& e : events) {
        if (e.kind == Event::Move)
            applyMotion(e.x, e.y);
        else
            mouse(e.button, e.kind == Event::Down ? GLUT_DOWN : GLUT_UP, e.x, e.y);
    }
}

TEST_F(Drag, ThePrimaryButtonTurnsTheNearSideAfterThePointer)
{
    struct Case {
        const char* name;
        double scale;
        std::vector<Event> events;
        float xRot, yRot;
    };
    const Case cases[] = {
        // 9/32 of a degree a pixel: 32 pixels are 9 presses of Left or of Up.
        {"right", 1, {down(100, 100), move(116, 100), move(132, 100), up(132, 100)}, 0, 9},
        {"down", 1, {down(100, 100), move(100, 132), up(100, 132)}, 9, 0},
        {"up and to the left", 1, {down(300, 300), move(236, 268), up(236, 268)}, -9, -18},
        // Out past the window's edges and back in: the drag goes on until released.
        {"leaving the window",
         1,
         {down(600, 240), move(700, 240), move(-40, 240), move(-40, 600), up(-40, 600)},
         101.25f,
         -180},
        {"a click", 1, {down(100, 100), up(100, 100)}, 0, 0},
        // A wobble within the slop turns nothing, also once back where it went down.
        {"a wobbling tap",
         1,
         {down(100, 100), move(105, 106), move(100, 100), move(92, 100), up(100, 100)},
         0,
         0},
        // Past it, the turn counts from the press: no pixel is lost to the slop.
        {"just past the slop", 1, {down(100, 100), move(109, 100), up(109, 100)}, 0, 2.53125f},
        {"past it, then back",
         1,
         {down(100, 100), move(109, 100), move(100, 100), up(100, 100)},
         0,
         0},
        // Counted in the viewer's own pixels: the same hand movement at any scale.
        {"right at scale 2", 2, {down(200, 200), move(264, 200), up(264, 200)}, 0, 9},
        {"down at scale 1.5", 1.5, {down(150, 150), move(150, 198), up(150, 198)}, 9, 0},
        {"the slop at scale 2", 2, {down(200, 200), move(216, 200), up(216, 200)}, 0, 0},
        // Only the primary button; and nothing without one held or after it is up.
        {"the right button",
         1,
         {down(100, 100, GLUT_RIGHT_BUTTON), move(164, 100), up(164, 100, GLUT_RIGHT_BUTTON)},
         0,
         0},
        {"the middle button", 1, {down(100, 100, GLUT_MIDDLE_BUTTON), move(164, 100)}, 0, 0},
        {"no button", 1, {move(100, 100), move(164, 164)}, 0, 0},
        {"after the release",
         1,
         {down(100, 100), move(132, 100), up(132, 100), move(200, 200)},
         0,
         9},
        // Another button pressed and released in the middle leaves the drag alone.
        {"the right button meanwhile",
         1,
         {down(100, 100), move(116, 100), down(116, 100, GLUT_RIGHT_BUTTON),
          up(116, 100, GLUT_RIGHT_BUTTON), move(132, 100), up(132, 100)},
         0,
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgramState();
        setScreenScale(c.scale);
        ViewerValues expected = viewerValues();
        expected.xRot = c.xRot;
        expected.yRot = c.yRot;
        play(c.events);
        EXPECT_EQ(viewerValues(), expected);
    }
}

// The drag and the arrow keys change the same angles: 32 pixels right and down from a
// turned view leave exactly the state of nine presses each of Left and Up.
TEST_F(Drag, ThirtyTwoPixelsAreNinePressesOfAnArrow)
{
    for (int i = 0; i < 400; i++)
        special(GLUT_KEY_RIGHT, 0, 0);
    const ViewerValues from = viewerValues();
    for (int i = 0; i < 9; i++) {
        special(GLUT_KEY_LEFT, 0, 0);
        special(GLUT_KEY_UP, 0, 0);
    }
    const ViewerValues pressed = viewerValues();
    setViewerValues(from);
    play({down(320, 240), move(330, 250), move(352, 272), up(352, 272)});
    EXPECT_EQ(viewerValues(), pressed);
}

// Whether a move turned the lattice is what asks for the next frame.
TEST_F(Drag, AMoveSaysWhetherItTurned)
{
    EXPECT_FALSE(applyMotion(10, 10)) << "no button held";
    mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
    EXPECT_FALSE(applyMotion(8, 0)) << "within the slop";
    EXPECT_TRUE(applyMotion(9, 0));
    EXPECT_TRUE(applyMotion(10, 0));
    mouse(GLUT_LEFT_BUTTON, GLUT_UP, 10, 0);
    EXPECT_FALSE(applyMotion(100, 0)) << "after the release";
}

} // namespace
