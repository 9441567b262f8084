// The viewer's state as the page hears it (state.cpp).
#pragma once

// After each key and pause, and once as the viewer starts.
void tellPageTheState();
