// The browser's GL emulation ignores colour tracking, so every colour set for the
// scene is also set as the front material's ambient and diffuse reflectance, as
// GL_COLOR_MATERIAL would.
#pragma once

void setColour(float r, float g, float b, float a);
// The colour last set.
const float* currentColour();
