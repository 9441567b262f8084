// The page's start (page.cpp).
#pragma once

// Starts the page's side of the viewer once its window is set up: the state a
// restored context carried, the motion, the buffer sized for the screen, the watch on
// the page and its keys, the key buttons, and the state told to the page.
void startPage();
