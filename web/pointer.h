// The pointer in a page (pointer.cpp): glutMouseFunc and glutMotionFunc keep the
// viewer's callbacks; this starts the pointer.
#pragma once

// Listens to the primary pointer on the canvas, from now on.
void watchPointer(const char* canvas);
