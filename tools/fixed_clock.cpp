// Preloaded into the viewer for reproducible pictures: GLUT's elapsed-time clock
// reads a fixed value, so the spin is the same in every frame of every run: the
// milliseconds in the file QUARNELLE_FIXED_MS_FILE names, read at every call so that
// a test can move the clock on, or else QUARNELLE_FIXED_MS (default 0). Everything
// else goes to the real freeglut.
#include <GL/freeglut.h>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>

extern "C" int glutGet(GLenum query)
{
    if (query == GLUT_ELAPSED_TIME) {
        if (const char* path = std::getenv("QUARNELLE_FIXED_MS_FILE")) {
            int ms = 0;
            std::ifstream(path) >> ms;
            return ms;
        }
        const char* ms = std::getenv("QUARNELLE_FIXED_MS");
        return ms ? std::atoi(ms) : 0;
    }
    using Get = int (*)(GLenum);
    static const Get real = reinterpret_cast<Get>(dlsym(RTLD_NEXT, "glutGet"));
    return real(query);
}
