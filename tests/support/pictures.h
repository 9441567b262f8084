// Pictures judged by their pixels: against each other or against the committed
// reference pictures, leaving the evidence in the build tree when they differ.
#pragma once

#include "screen/image.h"
#include "support/references.h"

#include <gtest/gtest.h>
#include <string>

int countColour(const Image& img, Rgb colour, Rect area);
// Mean column of the pixels of one hue in an area; -1 when there are none.
double meanColumn(const Image& img, Hue hue, Rect area);
// Smallest rectangle holding every pixel of one hue.
Rect hueBox(const Image& img, Hue hue);
// The lattice is drawn: over 20000 grey pixels, the credits left out.
bool showsLattice(const Image& img);
// Neighbouring pixels in a row whose green differs by more than 40: few where shading
// is smooth, many across a wire mesh.
int sharpSteps(const Image& img);
// Pixels that differ between two pictures of one size; -1 when the sizes differ.
int differingPixels(const Image& a, const Image& b);

// An 8-bit RGB PNG as writePng writes it; an empty image if it cannot be read.
Image readPng(const std::string& path);

// Passes when the pictures match within the tolerance, and the credits line (where it
// stands at the expected picture's scale) exactly. Otherwise writes the expected and
// actual pictures and a diff image, named for the comparison, into the build tree's
// picture folder, and the failure message gives their paths.
//
// An actual picture of more pixels, in the same proportions, was drawn at a finer
// scale (a screen of more device pixels to the program's one): it is reduced to the
// expected size, each pixel the mean of the area it covers, and judged so, the credits
// line apart; and the credits line is judged exactly at the finer scale, as the
// expected picture's pixels there, each the square of device pixels between its
// corners put on the nearest device pixel.
::testing::AssertionResult picturesMatch(const Image& expected, const Image& actual,
                                         const std::string& name, Tolerance tolerance = {},
                                         double scale = 1);

// A picture reduced to a smaller size, each pixel the mean of the area it covers.
Image reducedTo(const Image& img, int width, int height);

// The GL stack drawing here, as one line: renderer, GL version, freeglut version.
std::string glStack();

// A committed reference picture, the file tests/golden/references.txt names for it. Byte for byte
// on every stack tests/golden/STACK lists; elsewhere within a stated tolerance, said in the
// output: a few pixels for the same driver on another processor, a few percent for another. With
// QUARNELLE_REGENERATE=1 in the environment the picture is written instead, the output says
// whether and how much it changed, and STACK gains this stack (or, if it changed, names it alone).
::testing::AssertionResult matchesReference(const Image& actual, const std::string& name);
