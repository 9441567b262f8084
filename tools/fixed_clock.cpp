// Preloaded into the viewer for reproducible pictures: GLUT's elapsed-time clock
// reads a fixed value (QUARNELLE_FIXED_MS, default 0), so the spin is the same in
// every frame of every run. Everything else goes to the real freeglut.
#include <GL/freeglut.h>
#include <cstdlib>
#include <dlfcn.h>

extern "C" int glutGet(GLenum query)
{
    if (query == GLUT_ELAPSED_TIME) {
        const char* ms = std::getenv("QUARNELLE_FIXED_MS");
        return ms ? std::atoi(ms) : 0;
    }
    using Get = int (*)(GLenum);
    static const Get real = reinterpret_cast<Get>(dlsym(RTLD_NEXT, "glutGet"));
    return real(query);
}
