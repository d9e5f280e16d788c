#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace TestSupport {

// The game's own program in this build tree (built before the tests that start it).
std::string GameProgram();

// A program started as a process of its own, its output appended to a log file. Ending the
// object kills and reaps a process still running, so no test leaves one behind.
class ChildProcess {
public:
    // `environment` entries ("NAME=value") are added to this process's environment.
    ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                 const std::string& logPath);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // Waits for the end: the exit code, or 128 + the signal that ended it; -1 if never started.
    int Wait();
    // Sends the signal; a process already ended is not touched.
    void Signal(int signal);
    // The most memory the ended process held at once (its peak resident set), in KiB; 0 before
    // it is reaped.
    long PeakResidentKiB() const { return peakKiB_; }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = -1;
    long peakKiB_ = 0;
};

// Runs the program to its end: its exit code as `ChildProcess::Wait` gives it.
int RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const std::string& logPath);

} // namespace TestSupport
