// The desktop program's own options, --help and --version, against the command line as
// glutInit reads it.
#include "command_line.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs ownOptionAnswer on a command line built from args, with the program name put first as
// argv[0]. A null result becomes the marker "(GLUT's)", since a std::string must not be built from
// null.
std::string answer(std::vector<std::string> args)
{
    std::vector<char*> argv{const_cast<char*>("quarnelle")};
    // By reference, so the pointers lead into args itself, which lives until the return; a copy's
    // pointer would dangle after each round.
    for (std::string& a : args)
        argv.push_back(a.data());
    const char* text = ownOptionAnswer(static_cast<int>(argv.size()), argv.data());
    return text ? text : "(GLUT's)";
}

TEST(CommandLine, HelpAndVersionAreTheProgramsOwnWhereverTheyAreNotAValue)
{
    const std::string version = "quarnelle " QUARNELLE_VERSION "\n";
    const std::string help = answer({"--help"});
    // rfind with position 0 can match only at the very start, so this checks the prefix.
    EXPECT_EQ(help.rfind("Usage: quarnelle [GLUT options]\n", 0), 0u) << help;
    for (const char* part :
         {"-geometry WxH+X+Y", "-display NAME", "--version", "Page Up", "drag", "man quarnelle"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    struct Case {
        std::vector<std::string> args;
        std::string answer;
    };
    const Case cases[] = {
        {{"--version"}, version},
        {{"-iconic", "--help"}, help},
        {{"--version", "--help"}, version}, // the first counts
        {{"-display", ":0", "--version"}, version},
        // A value of freeglut's options, and look-alikes, are GLUT's.
        {{"-geometry", "--help"}, "(GLUT's)"},
        {{"-display", "--version"}, "(GLUT's)"},
        {{"-help"}, "(GLUT's)"},
        {{"--versions"}, "(GLUT's)"},
        {{}, "(GLUT's)"},
    };
    // The empty command line has no first argument to use as a label.
    for (const Case& c : cases)
        EXPECT_EQ(answer(c.args), c.answer) << (c.args.empty() ? "" : c.args[0]);
}

} // namespace
