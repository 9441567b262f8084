#include "glut_options.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

// An optionally signed run of digits, as X reads each number of a geometry.
static bool readInteger(const char*& text, long* value = nullptr)
{
    const char* p = text;
    if (*p == '+' || *p == '-')
        ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    if (value)
        *value = std::strtol(text, nullptr, 10);
    while (std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    text = p;
    return true;
}

static bool parsesWithSize(const char* p, long& w, long& h)
{
    if (*p == '=')
        ++p;
    bool width = false, height = false;
    if (*p != '+' && *p != '-' && *p != 'x') {
        if (!readInteger(p, &w))
            return false;
        width = true;
    }
    if (*p == 'x' || *p == 'X') {
        ++p;
        if (!readInteger(p, &h))
            return false;
        height = true;
    }
    // Then an x offset and an optional y offset, each a sign and a number that may
    // carry a sign of its own.
    for (int offset = 0; offset < 2 && (*p == '+' || *p == '-'); ++offset) {
        ++p;
        if (!readInteger(p))
            return false;
    }
    return *p == '\0' && width && height;
}

bool takesValue(const char* arg)
{
    return std::strcmp(arg, "-display") == 0 || std::strcmp(arg, "-geometry") == 0;
}

const char* optionValue(int argc, char** argv, const char* option)
{
    const char* value = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (takesValue(argv[i])) {
            if (std::strcmp(argv[i], option) == 0)
                value = argv[i + 1];
            ++i; // a value, never an option
        }
    return value;
}

// The width and height the last -geometry gives, if it gives a size.
static bool geometrySize(int argc, char** argv, long& w, long& h)
{
    const char* geometry = optionValue(argc, argv, "-geometry");
    return geometry && parsesWithSize(geometry, w, h);
}

bool geometryGivesSize(int argc, char** argv)
{
    long w = 0, h = 0;
    return geometrySize(argc, argv, w, h);
}

bool geometryGivesNoArea(int argc, char** argv)
{
    long w = 0, h = 0;
    return geometrySize(argc, argv, w, h) && (w <= 0 || h <= 0);
}
