/*
 * Starts a program with fork and execve, its output going to a log, and collects its end with
 * wait4, which also reports peak memory. The pid and the reaped flag guard the later calls: a
 * reaped pid may be reused by the system, so it is neither signalled nor waited for again.
 */
#include "support/ChildProcess.h"

#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

std::string GameProgram() { return QUABB_GAME_PROGRAM; }

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, const std::string& logPath) {
    // With no program to run, pid_ stays -1 and Wait returns -1.
    if (arguments.empty()) return;
    // Everything the child needs is made before the fork: after it only async-signal-safe calls.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> names;
    for (const std::string& entry : environment)
        names.push_back(entry.substr(0, entry.find('=')));
    std::vector<char*> envp;
    for (char** each = environ; *each != nullptr; ++each) {
        bool replaced = false;
        for (const std::string& name : names) {
            // The "=" limits the match to whole names: given "HOME=/tmp", an inherited
            // "HOME=/root" is dropped while "HOMEPAGE=x" stays.
            replaced = replaced || (std::string(*each).rfind(name + "=", 0) == 0);
        }
        if (!replaced) envp.push_back(*each);
    }
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    pid_ = ::fork();
    // execve returns only on failure; _exit then ends the child with 127 without running the exit
    // handlers copied from the parent.
    if (pid_ == 0) {
        if (log >= 0) {
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (log >= 0) ::close(log);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !reaped_) {
        // SIGKILL cannot be caught or ignored, so the Wait that follows does not depend on the
        // child's cooperation.
        Signal(SIGKILL);
        Wait();
    }
}

int ChildProcess::Wait() {
    if (pid_ <= 0) return -1;
    if (!reaped_) {
        int status = 0;
        rusage usage{};
        while (::wait4(pid_, &status, 0, &usage) < 0) {
        }
        reaped_ = true;
        peakKiB_ = usage.ru_maxrss;
        // Exit code 3 gives 3; death by SIGKILL (9) gives 137.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    }
    return status_;
}

void ChildProcess::Signal(int signal) {
    if (pid_ > 0 && !reaped_) ::kill(pid_, signal);
}

int RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const std::string& logPath) {
    ChildProcess child(arguments, environment, logPath);
    return child.Wait();
}

} // namespace TestSupport
