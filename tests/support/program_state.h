// All of the program's process-wide state, put back as it is at start-up, so that
// tests pass in any order.
#pragma once

#include <gtest/gtest.h>

// The viewer state, the credits colour and its frame counter, the spin's clock and
// the way frames are drawn.
void resetProgramState();

// Pins the spin's clock at a number of milliseconds; the reset unpins it.
void pinClock(int ms);

// Starts and ends each test with the program's state as at start-up, whatever the
// test before it did or left undone.
class ProgramStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
    }
    void TearDown() override
    {
        resetProgramState();
    }
};
