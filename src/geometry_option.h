// Whether a -geometry option gives the window's size. freeglut takes the width and
// height of any -geometry as its size, even when the option gives none (+100+100, or
// text X cannot parse): they are then whatever memory held, and the window opens at a
// random size or not at all.
#pragma once

// True when the last -geometry of the command line parses, as X reads a geometry
// ([=][WIDTHxHEIGHT][{+-}X{+-}Y]), and gives both a width and a height.
bool geometryGivesSize(int argc, char** argv);
