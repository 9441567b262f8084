/*
 * Starts a program in a forked child with its standard error sent to a temporary file, then
 * follows it by pid. launch builds the arguments and environment before the fork, so the child
 * only redirects its descriptors, applies the variables and replaces itself. waitForExit polls for
 * the end and reaps the child. cpuSeconds reads processor time from /proc, coreShare takes two
 * such readings, and comesToRest repeats that until the share is low.
 */
#include "support/process.h"

#include "screen/wait.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

Launched launch(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& env)
{
    Launched l;
    char path[] = "/tmp/quarnelle-stderr-XXXXXX";
    const int fd = mkstemp(path);
    // mkstemp has filled in the X's of path by now; before that call the name would be wrong.
    l.stderrPath = path;

    // A cross-built program runs through its emulator, which would take a preload
    // for itself: qemu-user hands it on to the program through QEMU_SET_ENV.
    std::vector<std::string> words;
    const char* emulatorVar = std::getenv("QUARNELLE_EMULATOR");
    std::istringstream emulator(emulatorVar ? emulatorVar : "");
    for (std::string w; emulator >> w;)
        words.push_back(w);
    std::vector<std::string> environment = env;
    const auto isPreload = [](const std::string& e) { return e.rfind("LD_PRELOAD=", 0) == 0; };
    if (const char* preload = std::getenv("QUARNELLE_TEST_PRELOAD"); preload && *preload) {
        const auto own = std::find_if(environment.begin(), environment.end(), isPreload);
        // A preload the caller gave stays first and the variable's follows after a colon: a.so and
        // b.so become LD_PRELOAD=a.so:b.so.
        if (own == environment.end())
            environment.push_back(std::string("LD_PRELOAD=") + preload);
        else
            *own += std::string(":") + preload;
    }
    // Comes after the merge, because isPreload no longer matches an entry once it is renamed.
    if (!words.empty())
        for (std::string& e : environment)
            if (isPreload(e))
                e = "QEMU_SET_ENV=" + e;
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into words, which must not grow or change between here and execv.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    l.pid = fork();
    if (l.pid == 0) {
        dup2(fd, STDERR_FILENO);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDOUT_FILENO);
        for (const std::string& e : environment) {
            const std::size_t eq = e.find('=');
            if (eq == std::string::npos)
                unsetenv(e.c_str());
            else
                setenv(e.substr(0, eq).c_str(), e.c_str() + eq + 1, 1);
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves out the exit handlers and buffered output
        // the child inherited from the test binary.
        _exit(127);
    }
    close(fd);
    return l;
}

int waitForExit(pid_t pid, int timeoutMs, bool kill)
{
    int status = 0;
    if (!waitUntil([&] { return waitpid(pid, &status, WNOHANG) != 0; }, timeoutMs, 20)) {
        if (kill) {
            ::kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        // An exit status is never negative, so -1 stays distinct, and it is returned even after a
        // successful kill.
        return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // Death by SIGKILL, signal 9, gives 137.
    return 128 + WTERMSIG(status);
}

double cpuSeconds(pid_t pid)
{
    // Fields 14 and 15 of /proc/PID/stat, in clock ticks; the command name in field 2
    // is in parentheses and may hold spaces, so count from its closing one.
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    // In "7 (a b) S 1" the text two past the parenthesis begins at S, which is field 3, so the
    // count starts at 3.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; i++) {
        if (i == 14)
            user = std::stoull(field);
        if (i == 15)
            system = std::stoull(field);
    }
    // At 100 ticks a second, 150 user and 50 system ticks give 2.0.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double coreShare(pid_t pid, double seconds)
{
    const double before = cpuSeconds(pid);
    // A share of time is measured over time: the one fixed wait that waits for nothing.
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return (cpuSeconds(pid) - before) / seconds;
}

bool comesToRest(pid_t pid, int timeoutMs)
{
    // Each try itself blocks for 0.2 seconds; 0.02 seconds of processor time in that stretch is a
    // share of 0.1, so the wait goes on.
    return waitUntil([&] { return coreShare(pid, 0.2) < 0.05; }, timeoutMs);
}

// A path that cannot be opened gives an empty string, which cpuSeconds turns into -1.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
