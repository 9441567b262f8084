// The README's key table and the man page's KEYS section against the keys that
// really change something, so neither can drift from the program.
#include "controls.h"
#include "viewer_state.h"

#include "support/program_state.h"

#include <GL/freeglut.h>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string readSource(const std::string& path)
{
    std::ifstream in(std::string(QUARNELLE_SOURCE_DIR) + "/" + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// How the docs name the special keys.
const std::pair<const char*, int> specialNames[] = {
    {"Left", GLUT_KEY_LEFT}, {"Right", GLUT_KEY_RIGHT},     {"Up", GLUT_KEY_UP},
    {"Down", GLUT_KEY_DOWN}, {"Page Up", GLUT_KEY_PAGE_UP}, {"Page Down", GLUT_KEY_PAGE_DOWN},
    {"Home", GLUT_KEY_HOME},
};

// Two states away from the defaults, between them leaving room for every key to act.
void startFrom(int style)
{
    setViewerValues({7, 1.5, 2.0f, 0.0f, 3.0f, 0.0f, style, 30, 30});
}

// Whether a key press changes the viewer state from either starting state.
template <typename Press> bool acts(Press press)
{
    bool changed = false;
    for (int which = 0; which < 2 && !changed; which++) {
        startFrom(which);
        const ViewerValues before = viewerValues();
        press();
        changed = !(viewerValues() == before);
    }
    resetViewerState();
    return changed;
}

// Names of the keys that change the viewer state, as the docs write them.
std::set<std::string> keysThatAct()
{
    std::set<std::string> names;
    for (int c = 1; c < 256; c++)
        if (acts([c] { applyKey(static_cast<unsigned char>(c)); }))
            names.insert(std::string(1, static_cast<char>(c)));
    for (const auto& [name, code] : specialNames)
        if (acts([code = code] { special(code, 0, 0); }))
            names.insert(name);
    return names;
}

// Every piece of text between open and close in line.
std::set<std::string> between(const std::string& line, const std::string& open,
                              const std::string& close)
{
    std::set<std::string> found;
    for (std::size_t at = line.find(open); at != std::string::npos; at = line.find(open, at)) {
        const std::size_t from = at + open.size();
        const std::size_t to = line.find(close, from);
        if (to == std::string::npos)
            break;
        found.insert(line.substr(from, to - from));
        at = to + close.size();
    }
    return found;
}

// The lines of a document from the heading to the next one of its kind.
std::istringstream section(const std::string& path, const std::string& heading,
                           const std::string& nextHeading)
{
    const std::string text = readSource(path);
    const std::size_t start = text.find(heading);
    return std::istringstream(text.substr(start, text.find(nextHeading, start + 1) - start));
}

std::set<std::string> readmeKeys()
{
    std::set<std::string> names;
    std::istringstream table = section("README.md", "## Keys", "\n## ");
    for (std::string line; std::getline(table, line);) {
        if (line.rfind("| `", 0) != 0)
            continue;
        for (const std::string& name : between(line.substr(0, line.find('|', 1)), "`", "`"))
            names.insert(name);
    }
    return names;
}

std::set<std::string> manKeys()
{
    std::set<std::string> names;
    std::istringstream keys = section("docs/quarnelle.1.in", ".SH KEYS", "\n.SH ");
    bool tagLine = false;
    for (std::string line; std::getline(keys, line);) {
        if (tagLine)
            for (std::string name : between(line, "\\fB", "\\fR"))
                names.insert(name == "\\-" ? "-" : name);
        tagLine = line == ".TP";
    }
    return names;
}

using Docs = ProgramStateTest;

TEST_F(Docs, ReadmeKeyTableListsExactlyTheKeysThatAct)
{
    const std::set<std::string> acting = keysThatAct();
    ASSERT_EQ(acting.size(), 23u); // 16 characters and 7 special keys
    EXPECT_EQ(readmeKeys(), acting);
}

TEST_F(Docs, ManPageKeysListExactlyTheKeysThatAct)
{
    EXPECT_EQ(manKeys(), keysThatAct());
}

// The options named in a stretch of text: each "-name" that opens a word.
std::set<std::string> optionsIn(const std::string& text, const std::string& dash)
{
    std::set<std::string> names;
    for (std::size_t at = text.find(dash); at != std::string::npos; at = text.find(dash, at + 1)) {
        std::size_t end = at + dash.size();
        while (end < text.size() && std::islower(static_cast<unsigned char>(text[end])))
            end++;
        if (end > at + dash.size())
            names.insert(text.substr(at + dash.size(), end - at - dash.size()));
    }
    return names;
}

// freeglut's options on X, exactly, in both; the program has none of its own.
TEST_F(Docs, ManPageAndReadmeNameExactlyGlutsOptions)
{
    const std::set<std::string> glut = {"display",  "geometry", "iconic", "direct",
                                        "indirect", "gldebug",  "sync"};
    EXPECT_EQ(optionsIn(section("README.md", "## Options", "\n## ").str(), "`-"), glut);
    EXPECT_EQ(optionsIn(section("docs/quarnelle.1.in", ".SH OPTIONS", ".SH").str(), "\\-"), glut);
}

} // namespace
