// Pictures judged by their pixels: against each other or against the committed
// reference pictures, leaving the evidence in the build tree when they differ.
#pragma once

#include "support/image.h"
#include "support/references.h"

#include <gtest/gtest.h>
#include <string>

// Passes when the pictures match within the tolerance, and the credits line exactly.
// Otherwise writes the expected and actual pictures and a diff image, named for the
// comparison, into the build tree's picture folder, and the failure message gives
// their paths.
::testing::AssertionResult picturesMatch(const Image& expected, const Image& actual,
                                         const std::string& name, Tolerance tolerance = {});

// The GL stack drawing here, as one line: renderer, GL version, freeglut version.
std::string glStack();

// A committed reference picture, the file tests/golden/references.txt names for it. Byte for byte on the stack the pictures were made on, recorded
// in tests/golden/STACK; elsewhere within a stated tolerance, said in the output: a
// few pixels for the same driver on another processor, a few percent for another.
// With QUARNELLE_REGENERATE=1 in the environment the picture is written instead, and
// the output says whether and how much it changed.
::testing::AssertionResult matchesReference(const Image& actual, const std::string& name);
