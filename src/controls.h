// Keyboard: character keys change sizes, special keys the view and drawing style.
#pragma once

void key(unsigned char ch, int x, int y);
void special(int code, int x, int y);

// The state change of one character key, without the redisplay request.
void applyKey(unsigned char ch);
