// All of the program's process-wide state: taken, set and compared as values, and put
// back as it is at start-up, so that tests pass in any order.
#pragma once

#include "viewer_state.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// The viewer state's variables as values (src/viewer_state.h), compared and shown.
bool operator==(const ViewerValues& a, const ViewerValues& b);
std::ostream& operator<<(std::ostream& os, const ViewerValues& v);

// The credits colour and its frame counter.
struct CreditsValues {
    int r, g, b, count;
};
bool operator==(const CreditsValues& a, const CreditsValues& b);
std::ostream& operator<<(std::ostream& os, const CreditsValues& c);
CreditsValues creditsValues();
void setCreditsValues(const CreditsValues& c);

// The viewer state, the credits colour, its frame counter and its hold, the screen's
// scale, the spin's clock and the way frames are drawn.
void resetProgramState();

// Pins the spin's clock at a number of milliseconds; the reset unpins it.
void pinClock(int ms);

// Each character through the character-key handler, without a window.
void typeCharacters(const std::string& keys);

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
