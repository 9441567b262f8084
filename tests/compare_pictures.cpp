// Judges a picture drawn elsewhere (the browser's canvas) against a reference
// picture, with the same rules and evidence as the GL tests: the tolerance named in
// tests/golden/references.txt, the credits line exact, and on a failure the pictures
// and a diff image in the build tree.
// usage: compare_pictures REFERENCE ACTUAL.png TOLERANCE LABEL [CREDITS_REFERENCE]
//   exit 0 when they match, 1 when not, 2 on bad arguments; prints the verdict.
//   With CREDITS_REFERENCE, REFERENCE is the scene at the actual picture's size, and
//   the credits line is judged at the finer scale against CREDITS_REFERENCE's.
#include "support/pictures.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s REFERENCE ACTUAL.png TOLERANCE LABEL [CREDITS_REFERENCE]\n",
                     argv[0]);
        return 2;
    }
    const Image expected = readPng(reference(argv[1]).path);
    const Image actual = readPng(argv[2]);
    const Image credits = argc == 6 ? readPng(reference(argv[5]).path) : Image{};
    const ::testing::AssertionResult result =
        picturesMatch(expected, actual, argv[4], tolerance(argv[3]), argc == 6 ? &credits : nullptr);
    std::printf("%s\n", result.message());
    return result ? 0 : 1;
}
