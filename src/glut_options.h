// The command line as glutInit reads it: -display and -geometry each take the next
// argument as their value, whatever it looks like, and the last of each counts.
#pragma once

// Whether glutInit takes the argument after this one as its value: -display, -geometry.
bool takesValue(const char* arg);

// The value of the last `option VALUE` pair, or null when there is none.
const char* optionValue(int argc, char** argv, const char* option);

// Whether the last -geometry gives the window's size: it parses as X reads a geometry
// ([=][WIDTHxHEIGHT][{+-}X{+-}Y]) with both a width and a height. freeglut takes the
// width and height of any -geometry as its size, even when the option gives none
// (+100+100, or text X cannot parse): they are then whatever memory held, and the
// window opens at a random size or not at all.
bool geometryGivesSize(int argc, char** argv);

// Whether the last -geometry gives a size no window can have: a width or a height of
// 0 or less, which X refuses with a raw error (BadValue).
bool geometryGivesNoArea(int argc, char** argv);
