// The program's words to the user on Linux: its standard output, as any command's.
// Limits: none. Depends on: the C library.
#include "command_line.h"

#include <cstdio>

void tellUser(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}
