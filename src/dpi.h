// The scale a screen's DPI asks for, the same on every platform: dots per inch over
// 96, the dots of a screen at 100%.
#pragma once

// Fractions kept (144 is 1.5), at most 4 (2560 by 1920 pixels, within what any GL
// draws); 1 for no DPI at all (0, negative, not a number, infinite) and for less than
// 96, since a pixel of the viewer's font is never less than one of the screen's.
double scaleOfDpi(double dpi);
// The same of a DPI written as text, as X's Xft.dpi resource is: 1 when missing, or
// when it is not a number alone.
double scaleOfDpiText(const char* text);
