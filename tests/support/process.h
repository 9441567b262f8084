// Starting the built viewer as a user would, and watching it end.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct Launched {
    pid_t pid = -1;
    std::string stderrPath; // where its standard error goes
};

// Starts the program with the given arguments. With withDisplay false, DISPLAY is
// taken out of its environment.
Launched launch(const std::string& program, const std::vector<std::string>& args,
                bool withDisplay = true);

// Exit status, or 128 + signal number; -1 if it is still running after timeoutMs
// (it is then killed).
int waitForExit(pid_t pid, int timeoutMs = 10000);

std::string readFile(const std::string& path);
