// The frame drawn by the real freeglut and Mesa, read back from the framebuffer.
#include "scene.h"
#include "shell.h"
#include "viewer_state.h"
#include "support/gl_test.h"
#include "support/pictures.h"

namespace {

class SceneTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        pinClock(0);
    }
};

// Shapes as freeglut emits them, drawn under back-face culling at eye-space z = -30.
struct WindingCase {
    const char* name;
    void (*draw)();
    double nearZ; // eye-space z of the outer surface on the view axis
    double farZ;  // z of what shows instead if the outer faces were culled
};

const WindingCase windingCases[] = {
    {"sphere", [] { glutSolidSphere(5.0, 30, 30); }, -25.0, -35.0},
    // Axis turned upright, so the curved side faces the eye.
    {"cylinder",
     [] {
         glTranslatef(0.0f, -3.0f, 0.0f);
         glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
         glutSolidCylinder(3.0, 6.0, 30, 1);
     },
     -27.0, -33.0},
    // Apex towards the eye; the base disc lies behind it at z = -30.
    {"cone", [] { glutSolidCone(3.0, 6.0, 30, 1); }, -24.0, -30.0},
};

TEST_F(SceneTest, SolidShapesShowTheirOuterSurfaceUnderCounterClockwiseRule)
{
    for (const WindingCase& c : windingCases) {
        for (GLenum rule : {GL_CCW, GL_CW}) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glPushMatrix();
            glTranslatef(0.0f, 0.0f, -30.0f);
            glFrontFace(rule);
            c.draw();
            glFrontFace(GL_CCW);
            glPopMatrix();
            glFinish();
            const double expected = windowDepth(rule == GL_CCW ? c.nearZ : c.farZ);
            const double apart = windowDepth(c.farZ) - windowDepth(c.nearZ);
            EXPECT_NEAR(readDepth(320, 240), expected, apart / 4)
                << c.name << (rule == GL_CCW ? " counter-clockwise" : " clockwise");
        }
    }
}

TEST_F(SceneTest, SingleMarkerShowsTheNearSideOfItsSphere)
{
    AmountSphere = 1;
    drawnFrame();
    EXPECT_NEAR(readDepth(320, 240), windowDepth(-30.0 + sphereSize), 2e-4);
}

TEST_F(SceneTest, DefaultFrameIsLitGreySpheresWithColouredArrowsOnWhite)
{
    const Image img = withoutCredits(drawnFrame());
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}})
        EXPECT_EQ(classify(img.at(x, y)), Hue::White) << x << "," << y;

    EXPECT_TRUE(showsLattice(img));
    EXPECT_GT(countHue(img, Hue::Red), 300);
    EXPECT_GT(countHue(img, Hue::Green), 300);
    EXPECT_GT(countHue(img, Hue::Blue), 300);

    // Lit, not flat: the spheres run from shadow to highlight.
    int darkest = 255, brightest = 0;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++)
            if (classify(img.at(x, y)) == Hue::Grey) {
                darkest = std::min(darkest, img.at(x, y).g);
                brightest = std::max(brightest, img.at(x, y).g);
            }
    EXPECT_LT(darkest, 140);
    EXPECT_GT(brightest, 230);
}

// A single large marker at the origin, 16 pixels to the unit, and the areas around
// it on the screen where its arrows show.
void oneLargeMarker()
{
    AmountSphere = 1;
    sphereSize = 3.0;    // 48 pixels
    vectorLength = 3.0f; // shafts end 96 pixels out, heads 108
}
const Rect rightOfIt{375, 225, 435, 255}, leftOfIt{205, 225, 265, 255}, aboveIt{305, 135, 335, 190},
    belowIt{305, 290, 335, 345}, onIt{305, 225, 335, 255};

// Which side the red and green arrows show on as the marker spins a quarter turn
// per second, red moving from +x towards the eye (+z); blue always points up.
TEST_F(SceneTest, ArrowsTurnWithTheClock)
{
    struct Case {
        int ms;
        Hue right; // arrow that points right on screen
        Hue left;  // arrow that points left, or White for none
    };
    const Case cases[] = {
        {0, Hue::Red, Hue::White},    {1000, Hue::Green, Hue::White},
        {2000, Hue::White, Hue::Red}, {3000, Hue::White, Hue::Green},
        {4000, Hue::Red, Hue::White},
    };
    oneLargeMarker();
    for (const Case& c : cases) {
        pinClock(c.ms);
        const Image img = drawnFrame();
        for (Hue h : {Hue::Red, Hue::Green}) {
            EXPECT_EQ(countHue(img, h, rightOfIt) > 20, h == c.right) << c.ms << " ms, right";
            EXPECT_EQ(countHue(img, h, leftOfIt) > 20, h == c.left) << c.ms << " ms, left";
        }
        EXPECT_GT(countHue(img, Hue::Blue, aboveIt), 20) << c.ms << " ms: blue points up";
        EXPECT_EQ(countHue(img, Hue::Blue, belowIt), 0) << c.ms << " ms: nothing blue below";
    }
}

// The view turned 90 degrees about x and then about y: the lattice's up axis, and
// the blue arrow with it, turns to face the eye (turned about y first, it would
// point to the right) while red points up.
TEST_F(SceneTest, ViewTurnsAboutXThenAboutY)
{
    oneLargeMarker();
    xRot = 90.0f;
    yRot = 90.0f;
    const Image img = drawnFrame();
    EXPECT_GT(countHue(img, Hue::Blue, onIt), 20);
    EXPECT_EQ(countHue(img, Hue::Blue, rightOfIt), 0);
    EXPECT_EQ(countHue(img, Hue::Blue, aboveIt), 0);
    EXPECT_GT(countHue(img, Hue::Red, aboveIt), 20);
}

// Three layers seen from the front, the upper one a third of a turn ahead of the
// middle one and the lower one a third behind. Arrows that point towards the eye
// show beside their sphere: red left and green right above, red right in the
// middle, green left below.
TEST_F(SceneTest, EachLayerIsAheadOfTheOneBelow)
{
    AmountSphere = 3;
    spacing = 7.0f;
    sphereSize = 1.4;
    vectorLength = 2.0f;
    const Image img = drawnFrame();
    const int cx = 320;
    struct Check {
        const char* name;
        int top, bottom; // rows of the layer's middle column
        Hue hue;
        int side; // -1 left of the column's centre, +1 right
    };
    const Check checks[] = {
        {"upper red", 60, 175, Hue::Red, -1},
        {"upper green", 60, 175, Hue::Green, +1},
        {"middle red", 200, 280, Hue::Red, +1},
        {"lower green", 305, 420, Hue::Green, -1},
    };
    for (const Check& c : checks) {
        const Rect area{cx - 50, c.top, cx + 50, c.bottom};
        ASSERT_GT(countHue(img, c.hue, area), 5) << c.name;
        EXPECT_EQ(meanColumn(img, c.hue, area) > cx ? 1 : -1, c.side) << c.name;
    }
}

// One sphere of 80 pixels radius: solid it hides the background, as a wire frame it
// lets most of it through, and the arrows stay solid either way.
TEST_F(SceneTest, WireSpheresLetTheBackgroundThrough)
{
    AmountSphere = 1;
    sphereSize = 5.0;
    const Rect inside{270, 245, 315, 290}; // away from the highlight
    const Image solid = drawnFrame();
    EXPECT_EQ(countHue(solid, Hue::White, inside), 0);
    functionFlag = 1;
    const Image wire = drawnFrame();
    EXPECT_GT(countHue(wire, Hue::White, inside), 45 * 45 / 3);
    EXPECT_LT(countHue(wire, Hue::Grey), countHue(solid, Hue::Grey) / 2);
    EXPECT_GT(countHue(withoutCredits(wire), Hue::Red), 100);
    EXPECT_GT(countHue(withoutCredits(wire), Hue::Blue), 100);
}

TEST_F(SceneTest, FrameLeavesMatrixStacksAsFound)
{
    const MatrixState before = matrixState();
    ASSERT_EQ(before.mode, GL_MODELVIEW);
    AmountSphere = 3;
    drawnFrame();
    EXPECT_TRUE(matrixState() == before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneTest, ResizeLoadsTheFrustumForTheWindow)
{
    for (auto [w, h] : {std::pair{640, 480}, {480, 640}, {100, 300}}) {
        resize(w, h);
        const Frustum f = frustumFor(w, h);
        GLdouble m[16];
        glGetDoublev(GL_PROJECTION_MATRIX, m);
        EXPECT_NEAR(m[0], 2 * f.zNear / (f.right - f.left), 1e-6) << w << "x" << h;
        EXPECT_NEAR(m[5], 2 * f.zNear / (f.top - f.bottom), 1e-6) << w << "x" << h;
        EXPECT_NEAR(m[10], -(f.zFar + f.zNear) / (f.zFar - f.zNear), 1e-6);
        EXPECT_NEAR(m[14], -2 * f.zFar * f.zNear / (f.zFar - f.zNear), 1e-5);
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        EXPECT_EQ(vp[2], w);
        EXPECT_EQ(vp[3], h);
    }
}

// A minimised or collapsed window: frames go on without a GL error, and the next
// proper size brings the same picture back.
TEST_F(SceneTest, ZeroHeightDoesNotStopTheNextProperFrame)
{
    const Image before = drawnFrame();
    resize(640, 0);
    display();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    resize(640, 480);
    const Image after = drawnFrame();
    EXPECT_EQ(before.rgb, after.rgb);
}

} // namespace
