// One frame: the spinning lattice of sphere markers.
#pragma once

void display();
void DrawSingleSphere(float x, float y, float z);

// The spin follows this clock, read once per marker. It is GLUT's elapsed time
// unless a test pins it, or a platform holds it (the browser's pause).
using ElapsedClock = int (*)();
void setElapsedClock(ElapsedClock clock);
// The spin's clock now, in milliseconds.
int spinClock();

// How frames are drawn. Cached keeps the marker geometry in a display list and
// skips markers outside the view; Plain draws every shape of every marker with
// GLUT, and exists to check and measure the cached path against.
enum class ScenePath { Cached, Plain };
void setScenePath(ScenePath path);
