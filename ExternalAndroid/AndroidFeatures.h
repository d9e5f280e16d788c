#pragma once

#include <string>
#include <string_view>

// A report of the device the game runs on, one "name: value" line per feature. On a desktop
// it tells the machine: the operating system, the processor, the window's resolution and the
// engine's software drawing (one texture format, no instancing).
class AndroidFeatures {
public:
    // Appends "<name>: <value>" and a line end.
    static void AndroidLog(std::string& builder, std::string_view name, std::string_view value);
    static std::string BuildReport();
    // Builds the report and drops it, as the device build does when nothing asks for it.
    static void Start();
};
