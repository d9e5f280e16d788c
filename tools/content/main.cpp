/*
 * Turns the command line into one of two calls, generating the content or checking map files, and
 * returns that call's result as the exit code. Bad arguments end with 2 before either call is
 * made.
 */
#include "tools/content/GameContent.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// quabb_game_content <assets folder> <generated resource root>
// quabb_game_content --check <assets folder> <map count> <map file>...
int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "--check") == 0) {
        int count = 0;
        const char* text = argv[3];
        // Parsing stops at the first character that is no digit, so "12x" gives 12 and is refused
        // because the end pointer isn't at the terminating zero.
        const auto [end, error] = std::from_chars(text, text + std::strlen(text), count);
        if (error != std::errc() || *end != '\0' || count < 1) {
            std::fprintf(stderr, "quabb_game_content: the map count must be a positive number\n");
            return 2;
        }
        return Quabb::Content::CheckMapFiles(argv[2], std::vector<std::string>(argv + 4, argv + argc), count);
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: quabb_game_content <assets> <output root>\n"
                             "       quabb_game_content --check <assets> <map count> <map file>...\n");
        return 2;
    }
    return Quabb::Content::Generate(argv[1], argv[2]);
}
