// Waiting with a deadline, for everything the tests wait on.
#pragma once

#include <chrono>
#include <thread>

// Polls until the condition holds or the time is up; says whether it held.
template <typename Cond> bool waitUntil(Cond holds, int timeoutMs = 20000, int pollMs = 50)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (holds())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    return holds();
}
