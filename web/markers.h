// Markers recorded by the web marker cache and not yet drawn (marker_cache.cpp): the
// page's own drawing calls this first, so that whatever it draws lands over them as it
// would had each marker been drawn at once.
#pragma once

void drawRecordedMarkers();
