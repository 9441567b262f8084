// Frames in a page (frame.cpp).
#pragma once

// The shell hears again whether its window is seen: after the pause or the context
// changes.
void tellWindowStatus();
