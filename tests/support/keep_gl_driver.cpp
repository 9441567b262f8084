// Sanitizer builds only: linked into the test binaries and preloaded into the viewers
// they start. Mesa unloads its DRI driver on the way out, before
// LeakSanitizer looks; leaks the driver keeps until exit are then reported from an
// "<unknown module>" that no suppression can name. Holding the driver open keeps
// its name on those reports, so tests/lsan.supp can suppress them.
#include <dlfcn.h>

__attribute__((constructor)) static void keepGlDriverLoaded()
{
    dlopen("swrast_dri.so", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}
