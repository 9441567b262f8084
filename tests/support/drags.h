// Drags through the X server against the arrow keys, on whichever desktop the test
// runs (bare X, openbox): each turns the lattice exactly as far as its presses do.
#pragma once

// Starts a viewer (at the scale the desktop's Xft.dpi gives, set already) and, for each
// case, holds the picture after its drag, byte for byte but for the credits line, to
// the picture after the same turn by keys. `desktop` names the pictures left on failure.
void expectDragsTurnAsTheArrowKeysDo(double scale, const char* desktop);
