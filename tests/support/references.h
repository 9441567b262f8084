// The reference pictures and the tolerances pictures are judged by, as
// tests/golden/references.txt gives them: the one place the GL tests, the browser's
// tests and scripts/screenshot all read.
#pragma once

#include <string>
#include <vector>

// A key as the cases type it: a character, or a GLUT special key.
struct CaseKey {
    bool special;
    int code; // the character, or GLUT_KEY_*
};

struct Reference {
    std::string name;
    std::string path; // the picture file, in the source folder
    int width, height;
    int ms;
    std::vector<CaseKey> keys;
    std::string written; // the keys as the file writes them ("" for none)
    double scale = 1;    // the screen's: device pixels to one of the viewer's own
};

// How far two pictures may differ: the share of pixels that differ at all, and the
// share that are far off. Zero: byte for byte.
struct Tolerance {
    double differing = 0.0;
    double farOff = 0.0;
};

const std::vector<Reference>& references();
// The named case; aborts the test binary when there is none.
const Reference& reference(const std::string& name);
// The named tolerance of the file; aborts when there is none.
Tolerance tolerance(const std::string& name);
// A pixel is far off when some channel differs by more than this many levels.
int farOffLevels();
