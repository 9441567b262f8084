// Frames in a page (frames.cpp): glutDisplayFunc and glutWindowStatusFunc keep the
// shell's callbacks; these start the watch and answer the pause.
#pragma once

// Watches the page's visibility and its WebGL context, from now on.
void watchPage();
// The shell hears again whether its window is seen: after the pause changes.
void tellWindowStatus();
