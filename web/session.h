// The viewer's state as the page sees it (session.cpp): told to the page, and carried
// over a restored WebGL context.
#pragma once

// Takes over the state a restored context carried over, if this page is its fresh
// start; gives back the spin's clock it carried (0 if none).
int takeOverSession();
// The page hears the state: after each key and pause, and once as the viewer starts.
void tellPageTheState();
// Saves the state, the spin's clock among it, and starts the page afresh.
void restartWithSession();
