// The credits line over the scene, and the colour it cycles through.
#pragma once

// Current credits colour; red until the frame counter is full, then cycling.
extern unsigned char r, g, b;
extern int count; // frames counted before the colour starts to change; stops at 1000

// One frame's step of the colour cycle, unless the colour is held.
void stepCreditsColour();
// While held, frames step neither the counter nor the colour (the page's pause).
void holdCreditsColour(bool held);
// The frames the colour has stepped, as far as it shows: 0 to 999 red, then the cycle's
// 1275, from 1000 on; and the colour and counter as that many frames from the start leave
// them. A link holds a paused page's colour so.
int creditsFrame();
void setCreditsFrame(int frame);

// Draws the line in the current colour near the lower right corner, at the screen's
// scale.
void showCredits();
