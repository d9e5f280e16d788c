#include "app/CommandLine.h"
#include "app/GameApp.h"

#include <cstdio>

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
    return Quabb::RunGame(options);
}
