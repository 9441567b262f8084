// The credits line as drawn by freeglut's bitmap font, read back from the screen. The
// reference pictures hold it pixel for pixel in a 640 by 480 window; here it must
// stand where creditsBox says in windows of any size, the same line the same way in
// from the lower right corner.
#include "credits.h"
#include "scene.h"
#include "screen.h"
#include "support/gl_test.h"
#include "support/pictures.h"

#include <algorithm>
#include <vector>

namespace {

// A colour of the green-to-blue leg, which nothing else in the scene has.
const Rgb textColour{0, 127, 128};

class CreditsTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        pinClock(0);
    }

    // One frame whose step turns the colour into the text colour.
    static Image frameAt(int width, int height)
    {
        openTestWindow(width, height);
        setCreditsValues({0, 128, 127, 1000});
        return drawnFrame();
    }
};

bool isText(Rgb p)
{
    return p.r == textColour.r && p.g == textColour.g && p.b == textColour.b;
}

// Which pixels of the credits box show the text, row by row from its top left.
std::vector<bool> textIn(const Image& img, Rect box)
{
    std::vector<bool> lit;
    for (int y = box.y0; y < box.y1; y++)
        for (int x = box.x0; x < box.x1; x++)
            lit.push_back(isText(img.at(x, y)));
    return lit;
}

// Columns from the box's left edge of the first and last pixels of text.
std::pair<int, int> textColumns(const Image& img, Rect box)
{
    int first = box.x1, last = -1;
    for (int y = box.y0; y < box.y1; y++)
        for (int x = box.x0; x < box.x1; x++)
            if (isText(img.at(x, y))) {
                first = std::min(first, x - box.x0);
                last = std::max(last, x - box.x0);
            }
    return {first, last};
}

TEST_F(CreditsTest, LineStandsInItsBoxAndFollowsTheLowerRightCorner)
{
    const Rect home = creditsBox(640, 480);
    const Image atHome = frameAt(640, 480);
    // The first glyph starts in the box's first 9 columns, the last ends in its last 9.
    const auto [first, last] = textColumns(atHome, home);
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 9);
    EXPECT_GE(last, creditsLineWidth - 9);

    const std::pair<int, int> sizes[] = {{400, 300}, {1000, 300}, {creditsLineInset + 1, 40}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        const Image img = frameAt(w, h);
        ASSERT_EQ(img.width, w);
        const Rect box = creditsBox(w, h);
        const int drawn = countColour(img, textColour, {0, 0, w, h});
        EXPECT_GT(drawn, 150);
        EXPECT_EQ(countColour(img, textColour, box), drawn) << "text outside the credits box";
        EXPECT_TRUE(textIn(img, box) == textIn(atHome, home))
            << "not the line of the 640x480 window";
    }
}

// The line is kept from frame to frame, for a window's size and the screen's scale: a
// new scale in the same window (a window moved to a monitor of another DPI) draws it
// at that scale, where it stands then, each font pixel a square of that many.
TEST_F(CreditsTest, TheLineFollowsANewScaleInTheSameWindow)
{
    const int atOne = countColour(frameAt(1280, 960), textColour, {0, 0, 1280, 960});
    for (const double scale : {2.0, 1.5, 1.0, 2.0}) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale);
        setScreenScale(scale);
        const Image img = frameAt(1280, 960);
        const int drawn = countColour(img, textColour, {0, 0, 1280, 960});
        EXPECT_EQ(countColour(img, textColour, creditsBox(1280, 960, scale)), drawn);
        EXPECT_NEAR(drawn, atOne * scale * scale, atOne * scale * scale / 10);
    }
}

// The raster position falls outside the window a column short of the line's inset or
// a row short of its baseline: GL then draws none of the text.
TEST_F(CreditsTest, NoTextWhenTheRasterPositionFallsOutsideTheWindow)
{
    const std::pair<int, int> sizes[] = {{creditsLineInset - 1, 300},
                                         {400, creditsLineBaseline - 1}};
    for (auto [w, h] : sizes) {
        const Image img = frameAt(w, h);
        EXPECT_EQ(countColour(img, textColour, {0, 0, w, h}), 0) << w << "x" << h;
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
