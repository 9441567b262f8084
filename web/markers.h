// Markers recorded by the marker cache (marker_cache.cpp) are drawn later than the
// frame draws them: all at once, by instancing. So whatever else the page draws (the
// credits line, a shape drawn at once, the frame's end) first calls this, and lands
// over them as it would had each marker been drawn at once.
#pragma once

void drawRecordedMarkers();
