// The README's key table, the man page's KEYS section and the page's key buttons
// against the keys that really change something, so none can drift from the program.
#include "controls.h"
#include "key_names.h"
#include "viewer_state.h"
#include "web/key_buttons.h"

#include "support/program_state.h"

#include <GL/freeglut.h>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readSource(const std::string& path)
{
    std::ifstream in(std::string(QUARNELLE_SOURCE_DIR) + "/" + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Two states away from the defaults, between them leaving room for every key to act.
void startFrom(int style)
{
    setViewerValues({7, 1.5, 2.0f, 0.0f, 3.0f, 0.0f, style, 30, 30});
}

// What a key press makes of each starting state.
std::vector<ViewerValues> effect(const std::function<void()>& press)
{
    std::vector<ViewerValues> after;
    for (int which = 0; which < 2; which++) {
        startFrom(which);
        press();
        after.push_back(viewerValues());
    }
    resetViewerState();
    return after;
}

// Whether a key press changes the viewer state from either starting state.
bool acts(const std::function<void()>& press)
{
    std::vector<ViewerValues> before;
    for (int which = 0; which < 2; which++) {
        startFrom(which);
        before.push_back(viewerValues());
    }
    return !(effect(press) == before);
}

std::function<void()> characterKey(unsigned char c)
{
    return [c] { applyKey(c); };
}

std::function<void()> specialKey(int code)
{
    return [code] { special(code, 0, 0); };
}

// The keys that change the viewer state, by the names the docs write them.
std::map<std::string, std::function<void()>> actingKeys()
{
    std::map<std::string, std::function<void()>> keys;
    for (int c = 1; c < 256; c++)
        if (acts(characterKey(static_cast<unsigned char>(c))))
            keys[std::string(1, static_cast<char>(c))] = characterKey(static_cast<unsigned char>(c));
    for (const SpecialKeyName& k : specialKeyNames)
        if (acts(specialKey(k.code)))
            keys[k.written] = specialKey(k.code);
    return keys;
}

std::set<std::string> keysThatAct()
{
    std::set<std::string> names;
    for (const auto& [name, press] : actingKeys())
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

// Each key that acts has one button on the page, which does what the key does: a
// shifted twin ("!") shares its plain key's button, and no button is for a key that
// does nothing.
TEST_F(Docs, PageKeyButtonsTypeEveryKeyThatActsOnce)
{
    std::vector<std::pair<std::string, std::vector<ViewerValues>>> buttons;
    for (const auto& pair : keyButtons)
        for (const KeyButton& b : pair) {
            if (!b.does)
                continue;
            const std::string name = b.character ? std::string(1, b.character) : std::to_string(b.special);
            const auto press = b.character ? characterKey(static_cast<unsigned char>(b.character))
                                           : specialKey(b.special);
            EXPECT_TRUE(acts(press)) << "the button for " << name << " does nothing";
            buttons.push_back({name, effect(press)});
        }
    for (const auto& [name, press] : actingKeys()) {
        const auto does = effect(press);
        const auto same = std::count_if(buttons.begin(), buttons.end(),
                                        [&](const auto& b) { return b.second == does; });
        EXPECT_EQ(same, 1) << "buttons that do what " << name << " does";
    }
}

// The names web/README.md lists as what the browser build supplies, with the file
// each is in; and those it lists as freeglut's own source's.
std::map<std::string, std::string> webContract(const std::string& rowStart = "`")
{
    std::map<std::string, std::string> listed;
    std::istringstream text(readSource("web/README.md"));
    const std::regex row("^\\| `(\\w+)` \\| " + rowStart + "([\\w.]+)` \\|");
    std::smatch m;
    for (std::string line; std::getline(text, line);)
        if (std::regex_search(line, m, row))
            listed[m[1]] = m[2];
    return listed;
}

// Every name in the folder's files that belongs to the contract: the GL, GLUT and
// client-array functions and the GLUT font its C++ defines, the JavaScript it calls
// from C++ (js...), the C++ that JavaScript calls (wasm...), and the page's hooks its
// code calls or sets.
std::map<std::string, std::string> webSupplies()
{
    const std::regex definition(R"(^(?:extern "C" )?[\w*]+ \**((?:gl|web[A-Z])\w*) ?[(=])");
    const std::regex jsCall(R"(\b(js[A-Z]\w*)[(,])");
    const std::regex wasmFunction(R"(EMSCRIPTEN_KEEPALIVE \w+ (wasm\w+)\()");
    const std::regex hook(R"(Module\.(\w+)\b)");
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QUARNELLE_SOURCE_DIR) + "/web")) {
        const std::string file = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".c")
            continue;
        std::istringstream text(readSource("web/" + file));
        for (std::string line; std::getline(text, line);) {
            std::smatch m;
            for (const std::regex* r : {&definition, &wasmFunction})
                if (std::regex_search(line, m, *r))
                    found[m[1]] = file;
            for (const std::regex* r : {&jsCall, &hook})
                for (std::sregex_iterator i(line.begin(), line.end(), *r), end; i != end; ++i)
                    found.emplace((*i)[1], file);
        }
    }
    return found;
}

// The GL and GLUT functions the shared code calls, but for any it defines itself.
std::set<std::string> glCallsOfSharedCode()
{
    std::set<std::string> calls, own;
    const std::regex call(R"(\b(glu?t?[A-Z]\w*)\()");
    const std::regex definition(R"((?:^|\n)static [\w*]+ (glu?t?[A-Z]\w*)\()");
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QUARNELLE_SOURCE_DIR) + "/src")) {
        if (entry.path().extension() != ".cpp")
            continue;
        const std::string text = readSource("src/" + entry.path().filename().string());
        for (std::sregex_iterator i(text.begin(), text.end(), call), end; i != end; ++i)
            calls.insert((*i)[1]);
        for (std::sregex_iterator i(text.begin(), text.end(), definition), end; i != end; ++i)
            own.insert((*i)[1]);
    }
    for (const std::string& name : own)
        calls.erase(name);
    return calls;
}

// The contract names each thing once, in the file that has it, and leaves nothing out:
// neither what the folder supplies nor a GL or GLUT call of the shared code.
TEST(WebContract, ReadmeListsEverythingTheBrowserBuildSupplies)
{
    const auto listed = webContract();
    ASSERT_GT(listed.size(), 30u);
    for (const auto& [name, file] : listed) {
        const std::string text = readSource("web/" + file);
        EXPECT_TRUE(std::regex_search(text, std::regex("\\b" + name + "\\b\\s*[(:,=]")))
            << name << " is not in web/" << file;
    }
    for (const auto& [name, file] : webSupplies())
        EXPECT_EQ(listed.count(name), 1u) << name << " (web/" << file << ") is not in web/README.md";
    const auto fromFreeglut = webContract("freeglut's `");
    ASSERT_FALSE(fromFreeglut.empty());
    for (const std::string& name : glCallsOfSharedCode())
        EXPECT_TRUE(listed.count(name) || fromFreeglut.count(name))
            << name << ", which src/ calls, is not supplied in web/README.md";
}

// The documents link one another (the README for users, the guide and the platform
// pages for contributors): every relative link in them names a file of the tree, and
// the README stays a page a user reads to its end.
TEST_F(Docs, EveryLinkBetweenTheDocumentsNamesAFileAndTheReadmeStaysShort)
{
    const std::string root = QUARNELLE_SOURCE_DIR;
    std::vector<std::string> documents = {"README.md", "CONTRIBUTING.md", "web/README.md",
                                          "bench/README.md"};
    for (const auto& entry : std::filesystem::directory_iterator(root + "/docs"))
        if (entry.path().extension() == ".md")
            documents.push_back("docs/" + entry.path().filename().string());
    EXPECT_GE(documents.size(), 8u) << "the platform pages";
    const std::regex link(R"(\]\(([^)#:]+)(#[^)]*)?\))");
    for (const std::string& doc : documents) {
        const std::string text = readSource(doc);
        EXPECT_FALSE(text.empty()) << doc;
        const std::filesystem::path folder = std::filesystem::path(root) / doc;
        for (std::sregex_iterator i(text.begin(), text.end(), link), end; i != end; ++i)
            EXPECT_TRUE(std::filesystem::exists(folder.parent_path() / (*i)[1].str()))
                << doc << " links " << (*i)[1] << ", which is not there";
    }
    const std::string readme = readSource("README.md");
    EXPECT_LE(std::count(readme.begin(), readme.end(), '\n'), 200) << "README.md";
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

// freeglut's options on X, exactly, in both, and the program's own two.
TEST_F(Docs, ManPageAndReadmeNameExactlyGlutsOptionsAndTheProgramsOwn)
{
    const std::set<std::string> glut = {"display",  "geometry", "iconic", "direct",
                                        "indirect", "gldebug",  "sync"};
    const std::set<std::string> own = {"help", "version"};
    EXPECT_EQ(optionsIn(section("README.md", "## Options", "\n## ").str(), "`-"), glut);
    EXPECT_EQ(optionsIn(section("README.md", "## Options", "\n## ").str(), "`--"), own);
    std::set<std::string> man = glut;
    man.insert(own.begin(), own.end());
    EXPECT_EQ(optionsIn(section("docs/quarnelle.1.in", ".SH OPTIONS", ".SH").str(), "\\-"), man);
}

} // namespace
