/*
 * Each overload reduces its message to text and hands it, with the prefix of its level, to
 * WriteLine, which does all the output.
 */
#include "ExternalShared/runtime/startup/ConsoleLogger.h"

#include <cstdio>

namespace {

void WriteLine(std::string_view prefix, std::string_view msg) {
    // Prefix, text and newline go out in one write; the extra 1 reserved is the newline.
    std::string line;
    line.reserve(prefix.size() + msg.size() + 1);
    line.append(prefix).append(msg).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

} // namespace

void ConsoleLogger::Log(std::string_view msg) { WriteLine("", msg); }
void ConsoleLogger::Log(const LogObject& msg) { WriteLine("", msg.Text()); }
void ConsoleLogger::LogWarning(std::string_view msg) { WriteLine("WARNING: ", msg); }
void ConsoleLogger::LogWarning(const LogObject& msg) { WriteLine("WARNING: ", msg.Text()); }
void ConsoleLogger::LogError(std::string_view msg) { WriteLine("ERROR: ", msg); }
void ConsoleLogger::LogError(const LogObject& msg) { WriteLine("ERROR: ", msg.Text()); }
