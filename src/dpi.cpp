/*
 * Turns DPI into a display scale; text must parse whole before the numeric rule applies its
 * limits.
 */
#include "dpi.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

double scaleOfDpi(double dpi)
{
    if (!std::isfinite(dpi) || dpi < 96)
        return 1.0;
    return std::fmin(dpi / 96, 4.0);
}

double scaleOfDpiText(const char* text)
{
    if (!text)
        return 1.0;
    char* end = nullptr;
    errno = 0;
    const double dpi = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t'))
        end++;
    // Trailing blanks pass, so "144 " gives 1.5, but "144dpi" gives 1.
    if (end == text || errno == ERANGE || (end && *end))
        return 1.0;
    return scaleOfDpi(dpi);
}
