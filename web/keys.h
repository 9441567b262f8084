// Keys in a page (keys.cpp): glutKeyboardFunc and glutSpecialFunc keep the viewer's
// callbacks; these start the keys and the buttons.
#pragma once

// Listens to the keyboard, from now on.
void watchKeys();
// Hands the page its buttons for the viewer's keys.
void showKeyButtons();
