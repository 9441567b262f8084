// The credits line as drawn by freeglut's bitmap font, read back from the screen.
#include "credits.h"
#include "scene.h"
#include "support/gl_test.h"

namespace {

// A colour of the green-to-blue leg, which nothing else in the scene has.
const Rgb expected{0, 127, 128};

class CreditsTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        pinClock(0);
    }

    // One frame whose step turns the colour into the expected one.
    static Image frameAt(int width, int height)
    {
        openTestWindow(width, height);
        r = 0;
        g = 128;
        b = 127;
        count = 1000;
        display();
        return readFront();
    }
};

TEST_F(CreditsTest, LineSitsNearTheLowerRightCornerAndFollowsTheRightEdge)
{
    for (auto [w, h] : {std::pair{640, 480}, {400, 300}, {251, 40}}) {
        const Image img = frameAt(w, h);
        ASSERT_EQ(img.width, w);
        // Baseline 17 pixels up, first glyph 250 pixels in; 25 glyphs of 9 pixels.
        const Rect line = creditsBox(w, h);
        const int inside = countColour(img, expected, line);
        EXPECT_GT(inside, 150) << w << "x" << h;
        EXPECT_EQ(countColour(img, expected, {0, 0, w, h}), inside) << w << "x" << h;
        // "C" starts at the left end, "y" ends near the right end.
        EXPECT_GT(countColour(img, expected, {w - 250, line.y0, w - 241, line.y1}), 0);
        EXPECT_GT(countColour(img, expected, {w - 34, line.y0, w - 25, line.y1}), 0);
    }
}

TEST_F(CreditsTest, NoTextWhenTheRasterPositionFallsOutsideTheWindow)
{
    for (auto [w, h] : {std::pair{249, 300}, {400, 16}}) {
        const Image img = frameAt(w, h);
        EXPECT_EQ(countColour(img, expected, {0, 0, w, h}), 0) << w << "x" << h;
    }
}

TEST_F(CreditsTest, FontHeightIsSixteen)
{
    EXPECT_EQ(glutBitmapHeight(GLUT_BITMAP_9_BY_15), 16);
}

TEST_F(CreditsTest, OverlayLeavesMatricesAndModeAsFound)
{
    openTestWindow(640, 480);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1.0f, 2.0f, 3.0f);
    const MatrixState before = matrixState();

    showCredits();

    EXPECT_TRUE(matrixState() == before);
}

} // namespace
