// Preloaded into the viewer: counts the frames it presents and keeps the count, as
// text, at the start of the file QUARNELLE_FRAME_FILE names; and, where
// QUARNELLE_WINDOW_TITLE is set, titles its window so, to tell two viewers apart.
#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

extern "C" void glutSwapBuffers()
{
    using Swap = void (*)();
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glutSwapBuffers"));
    static const int fd = [] {
        const char* path = std::getenv("QUARNELLE_FRAME_FILE");
        return path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    }();
    static long frames = 0;
    real();
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%-20ld\n", ++frames);
    if (fd >= 0 && pwrite(fd, text, static_cast<size_t>(n), 0) != n)
        std::perror("frame_counter");
}

extern "C" int glutCreateWindow(const char* title)
{
    using Create = int (*)(const char*);
    static const Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "glutCreateWindow"));
    const char* own = std::getenv("QUARNELLE_WINDOW_TITLE");
    return real(own ? own : title);
}
