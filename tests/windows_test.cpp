// The Windows build, run by Wine on Mesa's llvmpipe, against the Linux build: the
// same window, the same pixels, the same way out.
// gtest first: Xlib's None and Bool macros would break its headers.
#include <gtest/gtest.h>

#include "support/pictures.h"
#include "support/pinned.h"
#include "support/viewer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string windowsProgram = QUARNELLE_WINDOWS_EXE;
const std::string wine = WINE_PROGRAM;

// The prefix is the build's own; on a fresh build it does not exist yet, and
// wineserver will not start without it.
class WineServer : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* prefix = std::getenv("WINEPREFIX");
        ASSERT_NE(prefix, nullptr) << "ctest sets a private WINEPREFIX";
        std::filesystem::create_directories(prefix);
        ASSERT_EQ(std::system("wineserver -p && wineboot -i >/dev/null 2>&1"), 0);
    }
    void TearDown() override
    {
        // Every Wine process of the prefix ends with its server, which saves the
        // registry as it goes: the next test's server must not start before it is gone.
        EXPECT_EQ(std::system("wineserver -k && wineserver -w"), 0);
    }
};

const auto* const wineServer = ::testing::AddGlobalTestEnvironment(new WineServer);

// quarnelle.exe copied into a folder of its own beside the pinned winmm.dll, which
// Wine loads in place of its own.
class WindowsCopy {
public:
    WindowsCopy() : dir(std::filesystem::path(uniqueFile("quarnelle-windows")))
    {
        std::filesystem::remove(dir);
        std::filesystem::create_directory(dir);
        std::filesystem::copy_file(windowsProgram, dir / "quarnelle.exe");
        std::filesystem::copy_file(WINMM_CLOCK, dir / "winmm.dll");
    }
    ~WindowsCopy()
    {
        std::filesystem::remove_all(dir);
    }
    const std::filesystem::path dir;
};

// The lattice, in the window's own size.
bool showsTheLattice(const Image& img)
{
    return img.width == 640 && showsLattice(img);
}

// The viewer built for Linux, counting its frames, or the Windows one through Wine.
// The copy of the Windows build its test runs, beside the pinned clock.
const WindowsCopy& windowsCopy()
{
    static const WindowsCopy copy;
    return copy;
}

// A program named alone is the one in the test's copy; any other must find the pinned
// clock beside it.
Launched start(bool windows, const PinnedClock& clock, const FrameCount& frames,
               const std::string& exe = "quarnelle.exe")
{
    if (windows) {
        const char* overrides = std::getenv("WINEDLLOVERRIDES");
        return launch(wine, {(windowsCopy().dir / exe).string()},
                      {"QUARNELLE_FIXED_MS_FILE=" + clock.path,
                       std::string("WINEDLLOVERRIDES=") + (overrides ? overrides : "") +
                           ";winmm=n"});
    }
    return launch(viewerProgram, {}, pinnedAndCounted(clock, frames));
}

// The Windows build's picture, once it shows the Linux build's: Wine's frames
// cannot be counted from outside, and with the clock pinned the right picture, once
// drawn, stays. If it never comes, the last one is judged.
Image windowsPicture(Display* dpy, Window win, const Image& linux)
{
    Image last;
    waitUntil(
        [&] {
            last = shown(dpy, win);
            return last.rgb == linux.rgb;
        });
    return last;
}

struct Pictures {
    Image atStart, afterKeys, clockMovedOn, afterDrag;
    int status = -1;
};

// Each key the viewer acts on, in one sequence: size, radius, spacing, arrows,
// both turns and wire spheres.
const std::pair<KeySym, bool> keySequence[] = {
    {XK_2, false},     {XK_equal, false}, {XK_x, false},    {XK_x, false},  {XK_s, false},
    {XK_Left, false},  {XK_Left, false},  {XK_Left, false}, {XK_Up, false}, {XK_Up, false},
    {XK_Prior, false}, {XK_minus, true},  {XK_z, false},    {XK_a, true},   {XK_Right, false},
};

// The Linux build's pictures, then, as each shows the same, the Windows build's.
Pictures picturesOf(const Pictures* linux)
{
    PinnedClock clock;
    FrameCount frames;
    const Launched l = start(linux != nullptr, clock, frames);
    Pictures p;
    Display* dpy = openDisplay();
    const Window win = waitForWindow(dpy, "Quarnelle", busyMachineDeadlineMs);
    EXPECT_NE(win, 0u) << (linux ? "Wine" : "Linux") << ": no window";
    if (win) {
        const auto picture = [&](const Image Pictures::*which) {
            return linux ? windowsPicture(dpy, win, linux->*which) : settledPicture(dpy, win, frames);
        };
        p.atStart = picture(&Pictures::atStart);
        XSetInputFocus(dpy, win, RevertToPointerRoot, CurrentTime);
        for (const auto& [sym, shift] : keySequence)
            pressKey(dpy, sym, shift);
        p.afterKeys = picture(&Pictures::afterKeys);
        clock.set(1000);
        p.clockMovedOn = picture(&Pictures::clockMovedOn);
        // A drag out of the window and back, 32 pixels right and down in all: freeglut
        // captures the pointer on Windows as X grabs it on Linux.
        const Geometry g = windowGeometry(dpy, win);
        dragPointer(dpy, {{g.x + 320, g.y + 240}, {g.x + 400, g.y + 240}, {g.x + 700, g.y + 300},
                          {g.x + 352, g.y + 272}});
        p.afterDrag = picture(&Pictures::afterDrag);
        sendDeleteWindow(dpy, win);
    }
    p.status = waitForExit(l.pid, busyMachineDeadlineMs);
    std::remove(l.stderrPath.c_str());
    XCloseDisplay(dpy);
    return p;
}

// In a window titled Quarnelle, the same size as the Linux build's, byte for byte,
// the credits left out: their colour follows the frame count, and Wine starts slower;
// keys, the clock and a drag change the picture alike.
// Both close with status 0 on WM_DELETE_WINDOW.
TEST(Windows, DrawsTheLinuxBuildsPixelsAtStartAfterKeysAndAsTheClockMovesOn)
{
    const Pictures linux = picturesOf(nullptr);
    const Pictures windows = picturesOf(&linux);
    ASSERT_TRUE(showsTheLattice(linux.atStart)) << "Linux build";
    ASSERT_TRUE(showsTheLattice(windows.atStart)) << "Windows build";
    // Expected: the Linux build's picture; actual: the Windows build's.
    EXPECT_TRUE(picturesMatch(linux.atStart, windows.atStart, "windows-start"));
    EXPECT_TRUE(picturesMatch(linux.afterKeys, windows.afterKeys, "windows-keys"));
    EXPECT_TRUE(picturesMatch(linux.clockMovedOn, windows.clockMovedOn, "windows-later"));
    EXPECT_TRUE(picturesMatch(linux.afterDrag, windows.afterDrag, "windows-drag"));
    // Each step changed the picture, so the comparisons above compared something.
    EXPECT_GT(differingPixels(linux.atStart, linux.afterKeys), 1000);
    EXPECT_GT(differingPixels(linux.afterKeys, linux.clockMovedOn), 1000);
    EXPECT_GT(differingPixels(linux.clockMovedOn, linux.afterDrag), 1000);
    EXPECT_EQ(linux.status, 0);
    EXPECT_EQ(windows.status, 0);
}

// The screen's DPI as Wine gives it to the programs it starts (LogPixels), for one
// stretch of a test; 96 again after.
class ScreenDpi {
public:
    explicit ScreenDpi(int dpi)
    {
        set(dpi);
    }
    ~ScreenDpi()
    {
        set(96);
    }

private:
    // Wine 10 takes the screen's DPI as its desktop starts, and the first start of a new
    // prefix starts the desktop: a new server, and with it a new desktop, after the value.
    static void set(int dpi)
    {
        const std::string command = wine + " reg add \"HKCU\\Control Panel\\Desktop\" /v LogPixels" +
                                    " /t REG_DWORD /d " + std::to_string(dpi) + " /f >/dev/null 2>&1" +
                                    " && wineserver -k && wineserver -w && wineserver -p";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
};

// The Windows build's window as it shows, against a reference picture of the Linux
// build's: byte for byte, the credits line's colour apart (it follows the frame count,
// and Wine starts slower), though where its font's bits are lit must match too. Waits
// for the picture, or the deadline (or for a picture that holds still, and judges it).
::testing::AssertionResult showsReference(Display* dpy, Window win, const std::string& name,
                                          bool waitForIt = true)
{
    const Reference& r = reference(name);
    const Image expected = readPng(r.path);
    const Rect box = creditsBox(expected.width, expected.height, r.scale);
    const auto lit = [&](const Image& img) {
        std::vector<bool> bits;
        for (int y = box.y0; y < box.y1; y++)
            for (int x = box.x0; x < box.x1; x++)
                bits.push_back(classify(img.at(x, y)) != Hue::White);
        return bits;
    };
    Image shot;
    const auto same = [&] {
        const Geometry g = windowGeometry(dpy, win);
        shot = grabWindow(dpy, win, g.width, g.height);
        return shot.width == expected.width && shot.height == expected.height &&
               withoutCredits(shot, r.scale).rgb == withoutCredits(expected, r.scale).rgb &&
               lit(shot) == lit(expected);
    };
    if (!waitForIt) {
        Image last;
        waitUntil([&] {
            const Image before = last;
            same();
            last = shot;
            return showsLattice(shot) && shot.rgb == before.rgb;
        });
    }
    if (waitForIt ? waitUntil(same) : same())
        return ::testing::AssertionSuccess();
    const bool linesAlike = shot.width == expected.width && shot.height == expected.height && lit(shot) == lit(expected);
    return picturesMatch(withoutCredits(expected, r.scale), withoutCredits(shot, r.scale),
                         "windows-" + name)
           << (linesAlike ? "" : "\n  the credits line's glyphs differ");
}

// The Windows build, started as a user would (through its copy beside the pinned
// clock), its window once it shows.
struct WindowsViewer {
    explicit WindowsViewer(const PinnedClock& clock, const std::string& exe = "quarnelle.exe")
        : dpy(openDisplay()), proc(start(true, clock, frames, exe)),
          win(waitForWindow(dpy, "Quarnelle", busyMachineDeadlineMs))
    {
    }
    ~WindowsViewer()
    {
        if (proc.pid > 0)
            waitForExit(proc.pid, 0);
        std::remove(proc.stderrPath.c_str());
        XCloseDisplay(dpy);
    }
    int close()
    {
        sendDeleteWindow(dpy, win);
        const int status = waitForExit(proc.pid, busyMachineDeadlineMs);
        proc.pid = -1;
        return status;
    }
    FrameCount frames;
    Display* dpy;
    Launched proc;
    Window win;
};

// On a screen of 192 DPI the program, aware of each monitor's DPI by its manifest,
// opens at 1280 by 960 and draws what the Linux build draws on a desktop at 200%: the
// start picture, then the keys case, byte for byte; it closes with status 0.
TEST(Windows, OnAScreenOf192DpiDrawsTheLinuxBuildsPicturesAtScale2)
{
    const ScreenDpi dpi(192);
    PinnedClock clock;
    WindowsViewer v(clock);
    ASSERT_NE(v.win, 0u) << "no window";
    // GLUT's clock counts from glutInit, where the pinned clock read 0.
    clock.set(reference("screenshot-2x").ms);
    const Geometry g = windowGeometry(v.dpy, v.win);
    EXPECT_EQ(g.width, 1280);
    EXPECT_EQ(g.height, 960);
    EXPECT_TRUE(showsReference(v.dpy, v.win, "screenshot-2x"));
    const Reference keys = reference("keys-2x");
    XSetInputFocus(v.dpy, v.win, RevertToPointerRoot, CurrentTime);
    XSync(v.dpy, False);
    const std::string typed = std::string(XKEYS) + " Quarnelle '" + keys.written + "'";
    ASSERT_EQ(std::system(typed.c_str()), 0) << typed;
    clock.set(keys.ms);
    EXPECT_TRUE(showsReference(v.dpy, v.win, "keys-2x"));
    EXPECT_EQ(v.close(), 0);
}

// Moved to a monitor of 144 DPI, as Windows tells a per-monitor-aware program
// (WM_DPICHANGED, sent here by a program of the test's, since Wine has no monitors to
// move between): the window takes the rectangle suggested, 960 by 720 inside, and draws
// the Linux build's picture at 1.5, its credits line too.
TEST(Windows, MovedToAMonitorOf144DpiTakesTheSuggestedSizeAndScale)
{
    PinnedClock clock;
    WindowsViewer v(clock);
    ASSERT_NE(v.win, 0u) << "no window";
    clock.set(reference("screenshot-1.5x").ms);
    EXPECT_TRUE(showsReference(v.dpy, v.win, "screenshot"));
    const std::string moved = wine + " " + DPI_CHANGED + " 144 960 720";
    ASSERT_EQ(std::system(moved.c_str()), 0) << moved;
    const Geometry g = windowGeometry(v.dpy, v.win);
    EXPECT_EQ(g.width, 960);
    EXPECT_EQ(g.height, 720);
    EXPECT_TRUE(showsReference(v.dpy, v.win, "screenshot-1.5x"));
    EXPECT_EQ(v.close(), 0);
}

// A copy of the Windows build that its manifest declares unaware of DPI, the same bytes
// but for the values of its two DPI settings, which Windows reads as "not aware".
std::string unawareCopy()
{
    const auto dir = windowsCopy().dir;
    std::ifstream in(dir / "quarnelle.exe", std::ios::binary);
    std::string exe((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [aware, unaware] : {std::pair<std::string, std::string>{">true/pm<", ">unaware<"},
                                         {">PerMonitorV2, PerMonitor<", ">unaware,unaware,unaware <"}}) {
        const std::size_t at = exe.find(aware);
        EXPECT_NE(at, std::string::npos) << "the manifest says no " << aware;
        if (at != std::string::npos)
            exe.replace(at, aware.size(), unaware);
    }
    std::ofstream(dir / "quarnelle-unaware.exe", std::ios::binary) << exe;
    return "quarnelle-unaware.exe";
}

// Where Wine stretches the window of a program unaware of DPI, as Windows does (Wine
// 10), the manifest is what keeps the picture sharp: the copy declared unaware shows a
// window at least as large (its frame stretched too), but not the picture drawn at 2.
// Wine 8 makes every process aware, with or without a manifest; there both draw alike.
TEST(Windows, OnAScreenOf192DpiTheManifestIsWhatKeepsThePictureSharp)
{
    const ScreenDpi dpi(192);
    PinnedClock clock;
    WindowsViewer v(clock, unawareCopy());
    ASSERT_NE(v.win, 0u) << "no window";
    clock.set(reference("screenshot-2x").ms);
    const bool sharp = showsReference(v.dpy, v.win, "screenshot-2x", false);
    const Geometry g = windowGeometry(v.dpy, v.win);
    std::printf("unaware copy: a window of %dx%d\n", g.width, g.height);
    EXPECT_EQ(v.close(), 0);
    if (sharp)
        GTEST_SKIP() << "this Wine makes every process aware of DPI, manifest or not";
    EXPECT_GE(g.width, 1280) << "an unaware window is not stretched here";
    EXPECT_GE(g.height, 960);
}

// The installer, as a user runs it (msiexec /qn: silently): the program per machine in
// Program Files, a Start-menu shortcut to it, and an entry in installed apps.
const std::string installer = QUARNELLE_WINDOWS_MSI;

// What a command printed, on either stream (Wine 10's uninstaller lists on standard
// error), and its status (msiexec's, through Wine, whose status is the program's, 8
// bits of it).
struct Ran {
    int status;
    std::string output;
};

Ran run(const std::string& command)
{
    // Into a file, not a pipe: the Wine processes a command starts may outlive it, and a
    // pipe they hold would not end until they do.
    const std::string output = uniqueFile("quarnelle-wine-output");
    const int status = std::system((command + " >" + output + " 2>&1").c_str());
    Ran r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(output)};
    std::remove(output.c_str());
    return r;
}

int msiexec(const std::string& action, const std::string& msi)
{
    return run(wine + " msiexec " + action + " '" + msi + "' /qn").status;
}

const std::filesystem::path driveC = std::filesystem::path(std::getenv("WINEPREFIX")) / "drive_c";
const std::filesystem::path installed = driveC / "Program Files" / "Quarnelle";

// The Start-menu shortcuts named Quarnelle, the machine's and each user's.
std::vector<std::filesystem::path> shortcuts()
{
    std::vector<std::filesystem::path> found;
    for (const char* top : {"ProgramData", "users"}) {
        std::error_code e;
        for (auto it = std::filesystem::recursive_directory_iterator(driveC / top, e);
             it != std::filesystem::recursive_directory_iterator(); it.increment(e))
            if (it->path().filename() == "Quarnelle.lnk" &&
                it->path().parent_path().string().find("Start Menu") != std::string::npos)
                found.push_back(it->path());
    }
    return found;
}

// The installed apps' entries named Quarnelle: their product codes.
std::vector<std::string> entries()
{
    std::vector<std::string> codes;
    std::istringstream lines(run(wine + " uninstaller --list").output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 9 && line.compare(line.size() - 9, 9, "Quarnelle") == 0)
            codes.push_back(line.substr(0, line.find('|')));
    }
    return codes;
}

// An entry's value, as reg prints it ("    NAME    REG_SZ    VALUE").
std::string entryValue(const std::string& code, const std::string& name)
{
    const Ran r = run(wine + " reg query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" +
                      code + "' /v " + name);
    const std::size_t type = r.output.find("REG_SZ");
    if (type == std::string::npos)
        return {};
    std::string value = r.output.substr(r.output.find_first_not_of(' ', type + 6));
    return value.substr(0, value.find_first_of("\r\n"));
}

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Nothing of the program's on the machine: no file, shortcut or entry.
void expectNothingInstalled()
{
    EXPECT_FALSE(std::filesystem::exists(installed)) << installed;
    EXPECT_EQ(shortcuts(), std::vector<std::filesystem::path>{});
    EXPECT_EQ(entries(), std::vector<std::string>{});
}

// Whatever an earlier run of the test left installed, taken away first.
void removeEveryVersion()
{
    for (const std::string& code : entries())
        run(wine + " msiexec /x '" + code + "' /qn");
}

// An older version installed first, then this one over it, which replaces it: one entry,
// one set of files, and the shortcut to the program. The program then runs from where
// it was installed, draws the reference picture and closes with status 0; removing it
// leaves nothing behind.
TEST(WindowsInstaller, InstallsOverAnOlderVersionRunsAndRemovesEverything)
{
    removeEveryVersion();
    ASSERT_EQ(msiexec("/i", OLDER_MSI), 0);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entryValue(entries()[0], "DisplayVersion"), OLDER_VERSION);

    ASSERT_EQ(msiexec("/i", installer), 0);
    const std::vector<std::string> codes = entries();
    ASSERT_EQ(codes.size(), 1u) << "the older version stands beside the new one";
    EXPECT_EQ(entryValue(codes[0], "DisplayVersion"), QUARNELLE_VERSION);
    EXPECT_EQ(entryValue(codes[0], "Publisher"), QUARNELLE_VENDOR);
    EXPECT_EQ(entryValue(codes[0], "HelpLink"), QUARNELLE_HOMEPAGE);
    std::vector<std::string> files;
    for (const auto& f : std::filesystem::directory_iterator(installed))
        files.push_back(f.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"LICENSE", "LICENSE-freeglut.txt", "README.md",
                                               "quarnelle.exe"}));
    // The documents are the tree's (the README as it stood when the installer was built).
    const std::filesystem::path tree = QUARNELLE_SOURCE_DIR;
    EXPECT_TRUE(fileText(installed / "LICENSE") == fileText(tree / "LICENSE"));
    // freeglut's notice, for the code of it the program holds, as scripts/freeglut-source
    // wrote it for the build.
    const std::string freeglut = fileText(installed / "LICENSE-freeglut.txt");
    EXPECT_FALSE(freeglut.empty());
    EXPECT_TRUE(freeglut == fileText(FREEGLUT_NOTICE)) << "not the notice of the build's freeglut";
    const auto firstLine = [](const std::string& text) { return text.substr(0, text.find('\n')); };
    EXPECT_EQ(firstLine(fileText(installed / "README.md")), firstLine(fileText(tree / "README.md")));
    const auto links = shortcuts();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_NE(fileText(links[0]).find("C:\\Program Files\\Quarnelle\\quarnelle.exe"), std::string::npos)
        << links[0] << " does not point at the program";

    {
        // The test's clock beside the installed program, for as long as it runs.
        std::filesystem::copy_file(WINMM_CLOCK, installed / "winmm.dll");
        PinnedClock clock;
        WindowsViewer v(clock, (installed / "quarnelle.exe").string());
        EXPECT_NE(v.win, 0u) << "no window";
        if (v.win) {
            clock.set(reference("screenshot").ms);
            EXPECT_TRUE(showsReference(v.dpy, v.win, "screenshot"));
            EXPECT_EQ(v.close(), 0);
        }
        std::filesystem::remove(installed / "winmm.dll");
    }

    EXPECT_EQ(msiexec("/x", installer), 0);
    expectNothingInstalled();
}

// A GUI program has no console: --version and --help go where its output is sent (a
// file here), exit 0 and open no window.
TEST(Windows, HelpAndVersionGoWhereTheOutputIsSent)
{
    const std::string exe = (windowsCopy().dir / "quarnelle.exe").string();
    const Ran version = run(wine + " '" + exe + "' --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "quarnelle " QUARNELLE_VERSION "\n");
    const Ran help = run(wine + " '" + exe + "' --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Usage: quarnelle [GLUT options]\n", 0), 0u) << help.output;
}

// freeglut's window class takes the icon resource named GLUT_ICON (fg_init_mswin.c's
// LoadIcon), so that is what the title bar, the task bar and Alt+Tab show, and Explorer
// shows a program's first icon group. The .exe has one icon group, named so, and its
// images are the build's icon's, byte for byte: what freeglut loads is the project's.
TEST(Windows, TheWindowsIconIsTheProjectsUnderTheNameFreeglutLoads)
{
    const std::filesystem::path build = std::filesystem::path(windowsProgram).parent_path();
    const Ran listed = run("wrestool -l '" + windowsProgram + "'");
    ASSERT_EQ(listed.status, 0) << listed.output;
    std::istringstream lines(listed.output);
    std::vector<std::string> groups;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("--type=14 ", 0) == 0)
            groups.push_back(line.substr(10, line.find(' ', 10) - 10));
    EXPECT_EQ(groups, std::vector<std::string>{"--name='GLUT_ICON'"});
    // Each icon's images, as icotool takes them out: from the .exe's group, and from
    // the build's quarnelle.ico.
    const std::string dir = uniqueFile("quarnelle-icons");
    std::filesystem::remove(dir);
    const auto images = [&](const std::string& name, const std::string& copy) {
        const std::filesystem::path in = std::filesystem::path(dir) / name;
        std::filesystem::create_directories(in);
        const std::string command = copy + " '" + (in / "icon.ico").string() + "'";
        EXPECT_EQ(run(command).status, 0) << command;
        EXPECT_EQ(run("cd '" + in.string() + "' && icotool -x icon.ico").status, 0);
        std::map<std::string, std::string> found;
        for (const auto& f : std::filesystem::directory_iterator(in))
            if (f.path().extension() == ".png")
                found[f.path().filename().string()] = fileText(f.path());
        return found;
    };
    const auto inExe =
        images("exe", "wrestool -x --type=14 --name=GLUT_ICON '" + windowsProgram + "' -o");
    const auto built = images("built", "cp '" + (build / "quarnelle.ico").string() + "'");
    EXPECT_EQ(inExe.size(), 4u);
    EXPECT_TRUE(inExe == built) << "the .exe's icon is not the build's";
    std::filesystem::remove_all(dir);
}

// A truncated installer: msiexec fails, and nothing is installed.
TEST(WindowsInstaller, ADamagedInstallerFailsAndInstallsNothing)
{
    removeEveryVersion();
    const std::string damaged = uniqueFile("quarnelle-damaged") + ".msi";
    const std::string whole = fileText(installer);
    std::ofstream(damaged, std::ios::binary) << whole.substr(0, whole.size() / 2);
    EXPECT_NE(msiexec("/i", damaged), 0);
    expectNothingInstalled();
    std::remove(damaged.c_str());
    std::remove(damaged.substr(0, damaged.size() - 4).c_str());
}

} // namespace
