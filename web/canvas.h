// The page's canvas, the viewer's window, as shell.html names it.
#pragma once

inline constexpr const char* viewerCanvas = "#canvas";
