/*
 * Parses the command line and runs the game with it, exiting with 2 on bad options, 0 after help,
 * or RunGame's result.
 */
#include "app/CommandLine.h"
#include "app/GameApp.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    Quabb::CommandLine options;
    std::string error;
    if (!Quabb::ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "quabb: %s\n%s", error.c_str(), Quabb::CommandLineUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(Quabb::CommandLineUsage(), stdout);
        return 0;
    }
    std::error_code noLink;
    // The link names the running program's file; argv[0] is used when it cannot be read.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", noLink);
    Quabb::UseContentBesideProgram(noLink ? std::string(argv[0]) : program.string());
    return Quabb::RunGame(options);
}
