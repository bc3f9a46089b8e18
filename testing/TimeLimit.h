#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace vhtest {

// Ends the test program with a failure when the step it guards (the object's life) outlasts the limit: a step
// that would never end (an endless loop on the main thread) fails the run instead of holding it until the
// test runner's time-out, its memory growing.
class TTimeLimit {
public:
    TTimeLimit(std::string step, std::chrono::milliseconds limit) : FStep(std::move(step))
    {
        FThread = std::thread([this, limit] {
            std::unique_lock lock(FLock);
            if (FWake.wait_for(lock, limit, [this] { return FDone; }))
                return;
            std::fprintf(stderr, "Failure: \"%s\" did not end within %lld ms.\n", FStep.c_str(),
                         static_cast<long long>(limit.count()));
            std::fflush(stderr);
            std::_Exit(1);
        });
    }
    ~TTimeLimit()
    {
        {
            const std::lock_guard lock(FLock);
            FDone = true;
        }
        FWake.notify_one();
        FThread.join();
    }
    TTimeLimit(const TTimeLimit&) = delete;
    TTimeLimit& operator=(const TTimeLimit&) = delete;

private:
    std::string FStep;
    std::mutex FLock;
    std::condition_variable FWake;
    bool FDone = false;
    std::thread FThread;
};

} // namespace vhtest
