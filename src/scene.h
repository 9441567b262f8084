// One frame: the spinning lattice of sphere markers.
#pragma once

void display();
void DrawSingleSphere(float x, float y, float z);

// The spin follows this clock, read once per marker. It is GLUT's elapsed time
// unless a test pins it.
using ElapsedClock = int (*)();
void setElapsedClock(ElapsedClock clock);
