// The screen's scale, as each platform learns it: device pixels to one of the viewer's
// own pixels, in which its window is 640 by 480 and its credits line's font 9 by 15
// (desktop/: the desktop's scale; web/: the page's density).
#pragma once

double screenScale();
