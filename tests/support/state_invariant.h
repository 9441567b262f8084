// What the keys can never break in the viewer state, whatever they are and however
// many; the controls tests, the key fuzzer and the storm tests all hold it to this.
#pragma once

#include <string>

// Empty while the state is in its ranges; otherwise what is out of range.
std::string viewerStateBroken();
