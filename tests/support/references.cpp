/*
 * Reads the reference list once, on first use, and answers lookups from the parsed copy. cases()
 * goes through the file line by line, taking the first word as the kind of line and turning key
 * text into codes with parseKeys. A malformed line, an unknown kind or a missing name ends the
 * test binary through bad(), so callers never have to handle a failed lookup.
 */
#include "support/references.h"

#include "key_names.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

struct Cases {
    std::vector<Reference> pictures;
    std::map<std::string, Tolerance> tolerances;
    // Stays -1 until a far-off line is read, which is how cases() notices that there was none.
    int farOffLevels = -1;
};

// Being noreturn, it lets the lookups below end in a call to it without returning a value.
[[noreturn]] void bad(const std::string& why)
{
    std::fprintf(stderr, "tests/golden/references.txt: %s\n", why.c_str());
    std::abort();
}

// Turns "a<NAME>b" into three keys: the character a, the special key's code, the character b. A
// lone "-" stands for no keys, since the column cannot be left blank.
std::vector<CaseKey> parseKeys(const std::string& text)
{
    std::vector<CaseKey> keys;
    if (text == "-")
        return keys;
    for (std::size_t i = 0; i < text.size(); i++) {
        if (text[i] != '<') {
            keys.push_back({false, static_cast<unsigned char>(text[i])});
            continue;
        }
        const std::size_t close = text.find('>', i);
        const std::string name = text.substr(i + 1, close - i - 1);
        const auto found = std::find_if(std::begin(specialKeyNames), std::end(specialKeyNames),
                                        [&](const SpecialKeyName& k) { return name == k.name; });
        // Without a closing bracket the name has run to the end of the text, so the missing
        // bracket is tested here as well as the unknown name.
        if (close == std::string::npos || found == std::end(specialKeyNames))
            bad("no such special key in " + text);
        keys.push_back({true, found->code});
        // Stops on the closing bracket; the loop's own step then moves past it.
        i = close;
    }
    return keys;
}

const Cases& cases()
{
    // A static initialised by a lambda is built once and lives to the end of the run, so the
    // references handed out below stay valid.
    static const Cases all = [] {
        Cases c;
        std::ifstream in(std::string(QUARNELLE_SOURCE_DIR) + "/tests/golden/references.txt");
        if (!in)
            bad("cannot be read");
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string kind;
            if (!(words >> kind) || kind[0] == '#')
                continue;
            if (kind == "picture") {
                Reference r;
                std::string keys;
                if (!(words >> r.name >> r.path >> r.width >> r.height >> r.ms >> keys))
                    bad("malformed: " + line);
                r.path = std::string(QUARNELLE_SOURCE_DIR) + "/" + r.path;
                r.keys = parseKeys(keys);
                r.written = keys == "-" ? "" : keys;
                for (std::string mark; words >> mark;) {
                    char x = 0;
                    std::istringstream scale(mark);
                    // For "2x" the scale reads 2, x takes the letter and nothing may follow. The
                    // word desktop is accepted and leaves the scale as it is.
                    if (mark != "desktop" && !(scale >> r.scale >> x && x == 'x' && scale.peek() == EOF))
                        bad("malformed: " + line);
                }
                c.pictures.push_back(r);
            } else if (kind == "far-off") {
                if (!(words >> c.farOffLevels))
                    bad("malformed: " + line);
            } else if (kind == "tolerance") {
                std::string name;
                Tolerance t;
                if (!(words >> name >> t.differing >> t.farOff))
                    bad("malformed: " + line);
                // A later line with the same name replaces the earlier one, whereas reference()
                // returns the first picture of a name.
                c.tolerances[name] = t;
            } else {
                bad("unknown line: " + line);
            }
        }
        if (c.farOffLevels < 0)
            bad("no far-off line");
        return c;
    }();
    return all;
}

} // namespace

const std::vector<Reference>& references()
{
    return cases().pictures;
}

const Reference& reference(const std::string& name)
{
    for (const Reference& r : references())
        if (r.name == name)
            return r;
    bad("no picture " + name);
}

Tolerance tolerance(const std::string& name)
{
    const auto found = cases().tolerances.find(name);
    if (found == cases().tolerances.end())
        bad("no tolerance " + name);
    return found->second;
}

int farOffLevels()
{
    return cases().farOffLevels;
}
