#pragma once

// QUABB_CHECK(condition, message): a condition that our own code must never break (outside input
// is refused with an error of its own, never checked with this). Development builds stop at once,
// naming the place; release builds log the message once per place and go on.

#include <string_view>

namespace Engine::Detail {

[[noreturn]] void CheckFailedStop(const char* condition, std::string_view message, const char* file,
                                  int line);
void CheckFailedLog(const char* condition, std::string_view message, const char* file, int line);

} // namespace Engine::Detail

#if defined(DEVELOPMENT_BUILD)
#define QUABB_CHECK(condition, message)                                                                      \
    do {                                                                                                     \
        if (!(condition)) ::Engine::Detail::CheckFailedStop(#condition, (message), __FILE__, __LINE__);      \
    } while (false)
#else
#define QUABB_CHECK(condition, message)                                                                      \
    do {                                                                                                     \
        static bool quabbCheckLogged = false;                                                                \
        if (!(condition) && !quabbCheckLogged) {                                                             \
            quabbCheckLogged = true;                                                                         \
            ::Engine::Detail::CheckFailedLog(#condition, (message), __FILE__, __LINE__);                     \
        }                                                                                                    \
    } while (false)
#endif
