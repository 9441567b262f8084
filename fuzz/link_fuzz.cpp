// libFuzzer target: byte strings read as the page's link, as anyone may write one. The
// state it reaches keeps the keys' ranges, the notes stay short and printable, and the
// link of that state reads back to it whole, with nothing to say.
#include "view_link.h"
#include "viewer_state.h"
#include "support/state_invariant.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fault(const std::string& what, const std::string& link)
{
    std::fprintf(stderr, "link_fuzz: %s (the link: %s)\n", what.c_str(), link.substr(0, 200).c_str());
    std::abort();
}

// Bit for bit: a zero's sign and all.
template <typename T> bool same(T a, T b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameValues(const ViewerValues& a, const ViewerValues& b)
{
    return a.amount == b.amount && same(a.radius, b.radius) && same(a.spacing, b.spacing) &&
           same(a.overhang, b.overhang) && same(a.xRot, b.xRot) && same(a.yRot, b.yRot) &&
           a.style == b.style;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string link(reinterpret_cast<const char*>(data), size);
    std::vector<LinkNote> notes;
    const LinkedMotion motion = followLink(link, false, notes);
    const std::string broken = viewerStateBroken();
    if (!broken.empty())
        fault(broken, link);
    if (!(std::fabs(xRot) <= 1e6f && std::fabs(yRot) <= 1e6f))
        fault("an angle past the link's bounds", link);
    for (const LinkNote& note : notes)
        for (const std::string& text : {note.part, note.taken})
            for (char c : text)
                if (c < ' ' || c > '~' || text.size() > 43)
                    fault("a note not short and printable: " + text, link);
    const ViewerValues reached = viewerValues();
    const std::string written = viewLink(motion);
    notes.clear();
    const LinkedMotion again = followLink(written, false, notes);
    if (!sameValues(viewerValues(), reached) || !notes.empty() || again.paused != motion.paused ||
        again.spinAt != motion.spinAt || again.creditsFrame != motion.creditsFrame)
        fault("its own link, " + written + ", does not read back whole", link);
    return 0;
}
