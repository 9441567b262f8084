// freeglut's shapes in a page (shapes.cpp): gathered into batches of triangles or
// lines, and either drawn at once or recorded for the marker cache.
#pragma once

#include "client_arrays.h"
#include "gl.h"

#include <vector>

// While a list is given, shapes are recorded into it instead of drawn: in the
// coordinates of the modelview matrix at the time, with the current colour.
void recordShapesInto(std::vector<ShapeBatch>* batches);
