// The window and its WebGL 2 context (context.cpp).
#pragma once

// Whether the context can be drawn into now: not lost, even before the browser says so.
bool contextWhole();
