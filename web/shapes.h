// freeglut's shapes in a page (shapes.cpp), recorded for the marker cache.
#pragma once

#include "client_arrays.h"
#include "gl.h"

#include <vector>

// While a list is given, shapes are recorded into it: in the coordinates of the
// modelview matrix at the time, with the current colour. Otherwise they are dropped.
void recordShapesInto(std::vector<ShapeBatch>* batches);
