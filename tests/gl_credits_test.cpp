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

// GLUT's own drawing of the text in its 9x15 font where the line belongs: first
// glyph 250 pixels in from the right edge, baseline 17 pixels up.
Image reference(int width, int height)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor3ub(static_cast<GLubyte>(expected.r), static_cast<GLubyte>(expected.g),
               static_cast<GLubyte>(expected.b));
    glRasterPos2i(width - creditsInset, 17);
    glutBitmapString(GLUT_BITMAP_9_BY_15,
                     reinterpret_cast<const unsigned char*>("Created by Vantrel Oskaby"));
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glutSwapBuffers();
    return readFront();
}

// Pixels that are the credits colour in one picture and not in the other.
int textDifferences(const Image& a, const Image& b)
{
    int n = 0;
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++) {
            const Rgb p = a.at(x, y), q = b.at(x, y);
            const bool inA = p.r == expected.r && p.g == expected.g && p.b == expected.b;
            const bool inB = q.r == expected.r && q.g == expected.g && q.b == expected.b;
            n += inA != inB;
        }
    return n;
}

TEST_F(CreditsTest, LineIsTheTextNearTheLowerRightCornerAndFollowsTheRightEdge)
{
    for (auto [w, h] : {std::pair{640, 480}, {400, 300}, {251, 40}}) {
        const Image img = frameAt(w, h);
        ASSERT_EQ(img.width, w);
        const int drawn = countColour(img, expected, {0, 0, w, h});
        EXPECT_GT(drawn, 150) << w << "x" << h;
        EXPECT_EQ(textDifferences(img, reference(w, h)), 0) << w << "x" << h;
        // The box the other tests leave out holds all of it.
        EXPECT_EQ(countColour(img, expected, creditsBox(w, h)), drawn) << w << "x" << h;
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
