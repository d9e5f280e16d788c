/*
 * Builds one line of text for a broken check and sends it to the log, after which one variant ends
 * the process and the other returns.
 */
#include "Engine/core/Check.h"

#include "Engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Engine::Detail {

namespace {

std::string Describe(const char* condition, std::string_view message, const char* file, int line) {
    std::string text = "Check failed: ";
    text += condition;
    text += " (";
    text += message;
    text += ") at ";
    text += file;
    text += ':';
    text += std::to_string(line);
    return text;
}

} // namespace

void CheckFailedStop(const char* condition, std::string_view message, const char* file, int line) {
    const std::string text = Describe(condition, message, file, line);
    Log::Error(text);
    // Log::Error prints nothing while the log is switched off, so the reason also goes straight to
    // stderr before the abort.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
}

void CheckFailedLog(const char* condition, std::string_view message, const char* file, int line) {
    Log::Error(Describe(condition, message, file, line));
}

} // namespace Engine::Detail
