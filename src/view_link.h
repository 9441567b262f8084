// The viewer's look as the text of a link, "size=3&radius=0.6&turn=4": what differs from
// the start, readable, and read back bit for bit; read from anyone, within bounds.
#pragma once

#include <string>
#include <vector>

// What a link holds beside the viewer state: whether the motion is paused, and if so
// where the spin's clock and the credits colour stand.
struct LinkedMotion {
    bool paused = false;
    int spinAt = 0;       // the spin's clock, in milliseconds
    int creditsFrame = 0; // frames the credits colour has stepped (creditsFrame())
};

// A part of a link not taken as it is written: the part (printable ASCII, at most 40
// characters) and what was taken instead, or nothing where it was set aside.
struct LinkNote {
    std::string part;
    std::string taken;
};

// The link of the viewer state now, and of the motion given.
std::string viewLink(const LinkedMotion& motion);

// Sets the viewer state from a link: what it does not name goes back to the start, each
// value to the state nearest it that the keys reach, within the link's bounds. A link
// cut short (too long to read whole) says so. Gives back the motion the link asks for;
// notes says what was not taken as written.
LinkedMotion followLink(const std::string& link, bool cut, std::vector<LinkNote>& notes);

// The most a link is read of, in characters and in parts; the rest is set aside.
inline constexpr std::size_t linkLongest = 2000;
inline constexpr int linkMostParts = 40;
