// Waiting with a deadline, for everything the tests wait on.
#pragma once

#include <chrono>
#include <thread>

// How long a wait may take before it counts as failed: long enough for a busy 2-core
// machine (a frame of 16384 by 16384 pixels took 94 s under load), since a wait ends
// as soon as what it waits for holds, and the deadline only bounds a failure. The
// browser tests read it from here (web/test/wait.mjs).
constexpr int busyMachineDeadlineMs = 120000;

// Polls until the condition holds or the time is up; says whether it held.
template <typename Cond>
bool waitUntil(Cond holds, int timeoutMs = busyMachineDeadlineMs, int pollMs = 50)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (holds())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    return holds();
}
