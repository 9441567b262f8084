// Starting the built viewer as a user would, and watching it end.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct Launched {
    pid_t pid = -1;
    std::string stderrPath; // where its standard error goes
};

// Starts the program with the given arguments. Each entry of env either sets a
// variable ("NAME=value") or takes it out of the environment ("NAME"). The library
// QUARNELLE_TEST_PRELOAD names, if any, is preloaded too; a cross-built program runs
// through QUARNELLE_EMULATOR.
Launched launch(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& env = {});

// Exit status, or 128 + signal number; -1 if it is still running after timeoutMs,
// and then it is killed unless kill is false.
int waitForExit(pid_t pid, int timeoutMs = 10000, bool kill = true);

std::string readFile(const std::string& path);

// User and system time the process has used so far, all its threads together.
double cpuSeconds(pid_t pid);
// Share of one core the process uses over the next stretch of time.
double coreShare(pid_t pid, double seconds);
// Waits until the process uses under 5% of a core over a fifth of a second; says
// whether it came to rest in time.
bool comesToRest(pid_t pid, int timeoutMs = 20000);
