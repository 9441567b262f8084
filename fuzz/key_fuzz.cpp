// libFuzzer target: byte strings read as key events, two bytes an event. The first
// byte's low bit picks a character key or a special key, the second is its value.
#include "controls.h"
#include "viewer_state.h"
#include "support/state_invariant.h"

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    resetViewerState();
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        if (data[i] & 1)
            special(data[i + 1], 0, 0);
        else
            applyKey(data[i + 1]);

        const std::string broken = viewerStateBroken();
        if (!broken.empty()) {
            std::fprintf(stderr, "key_fuzz: %s\n", broken.c_str());
            std::abort();
        }
    }
    return 0;
}
