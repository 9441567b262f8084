// libFuzzer target: byte strings read as key events, two bytes an event. The first
// byte's low bit picks a character key or a special key, the second is its value.
#include "controls.h"
#include "viewer_state.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

static void check(bool holds)
{
    if (!holds)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    resetViewerState();
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        if (data[i] & 1)
            special(data[i + 1], 0, 0);
        else
            applyKey(data[i + 1]);

        check(AmountSphere >= 1 && AmountSphere <= 11 && AmountSphere % 2 == 1);
        check(sphereSize > 0.0);
        check(spacing >= 0.0f);
        check(vectorLength >= static_cast<float>(-sphereSize));
    }
    return 0;
}
