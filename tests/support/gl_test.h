// The fixture of every test that draws with the real GL in this process.
#pragma once

#include "support/gl_window.h"
#include "support/program_state.h"

#include <GL/freeglut.h>

// The program's state as at start-up, in a 640 by 480 window that takes no keys.
class GlTest : public ProgramStateTest {
protected:
    void SetUp() override
    {
        ProgramStateTest::SetUp();
        restoreWindow();
    }
    void TearDown() override
    {
        ProgramStateTest::TearDown();
        restoreWindow();
    }

private:
    static void restoreWindow()
    {
        openTestWindow(640, 480);
        glutKeyboardFunc(nullptr);
        glutSpecialFunc(nullptr);
    }
};
