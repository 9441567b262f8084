// Judges a picture drawn elsewhere (the browser's canvas) against a reference
// picture, with the same rules and evidence as the GL tests: the tolerance named in
// tests/golden/references.txt, the credits line exact where it stands at the
// reference's scale, and on a failure the pictures and a diff image in the build tree.
// usage: compare_pictures REFERENCE ACTUAL.png TOLERANCE LABEL
//   exit 0 when they match, 1 when not, 2 on bad arguments; prints the verdict.
#include "support/pictures.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s REFERENCE ACTUAL.png TOLERANCE LABEL\n", argv[0]);
        return 2;
    }
    const Reference expected = reference(argv[1]);
    const ::testing::AssertionResult result = picturesMatch(
        readPng(expected.path), readPng(argv[2]), argv[4], tolerance(argv[3]), expected.scale);
    std::printf("%s\n", result.message());
    return result ? 0 : 1;
}
