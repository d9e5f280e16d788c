/*
 * Builds a text report of the machine from system calls, the processor table under /proc, the
 * engine's screen size and fixed texts about the software drawing. BuildReport gathers most values
 * first, then passes each one through AndroidLog, which appends to the same string, so the order
 * of the calls is the order of the lines. A system call that fails does not end the report: its
 * value becomes "unknown", or empty for the host name.
 */
#include "ExternalAndroid/AndroidFeatures.h"

#include "Engine/core/NumberFormat.h"
#include "Engine/render/Screen.h"
#include "ExternalAndroid/AndroidProxySettings.h"
#include "ExternalShared/services/ComponentSettings.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <thread>

namespace {

// The first value of a "name : value" line of the processor table, or "unknown".
std::string CpuInfo(std::string_view field) {
    // Read anew on each call; where the file cannot be opened the loop does not run and the answer
    // is "unknown".
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        // Only the start of the line is compared, because the table pads its names with tabs
        // before the colon. The first line that fits wins, so with several processors the first
        // one is told.
        if (!line.starts_with(field)) continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::size_t start = colon + 1;
        // start can reach line.size() at most, which substr still accepts: a name without a value
        // gives the empty text, not "unknown".
        while (start < line.size() && line[start] == ' ')
            ++start;
        return line.substr(start);
    }
    return "unknown";
}

std::string Int(long long value) { return std::to_string(value); }

constexpr std::array kSupportedFormats{"RGBA32"};
constexpr std::array kUnsupportedFormats{"Alpha8", "RGB24", "ARGB32", "RGB565", "RGBA4444",
                                         "DXT1", "DXT5", "ETC_RGB4", "ETC2_RGBA8", "ASTC_RGBA_4x4"};

template <std::size_t N> std::string Joined(const std::array<const char*, N>& names) {
    std::string out;
    for (const char* name : names) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

} // namespace

void AndroidFeatures::AndroidLog(std::string& builder, std::string_view name, std::string_view value) {
    builder.append(name).append(": ").append(value).append("\n");
}

std::string AndroidFeatures::BuildReport() {
    utsname system{};
    const bool known = uname(&system) == 0;
    std::array<char, 256> host{};
    // The call is offered one byte less than the zeroed buffer holds, so a name cut to fit still
    // ends in a zero.
    if (gethostname(host.data(), host.size() - 1) != 0) host[0] = '\0';
    const int width = Engine::Screen::Width();
    const int height = Engine::Screen::Height();
    // A height of 0 gives the ratio 0 instead of a division by zero; 1366 x 768 gives about 1.78.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
    const std::string mhz = CpuInfo("cpu MHz");

    std::string sb;
    AndroidLog(sb, "Build time", AndroidProxySettings::BuildTime);
    AndroidLog(sb, "Device model", known ? system.machine : "unknown");
    AndroidLog(sb, "Device name", host.data());
    AndroidLog(sb, "Supports instancing", "False");
    AndroidLog(sb, "Install mode", "Desktop");
    AndroidLog(sb, "Product name", Vexo::ComponentSettings::AppName);
    AndroidLog(sb, "Bundle identifier", Vexo::ComponentSettings::Store().android);
    AndroidLog(sb, "Graphics device name", "Software rasteriser");
    AndroidLog(sb, "Graphics device type", "Software");
    AndroidLog(sb, "Graphics device version", "1");
    AndroidLog(sb, "Graphics memory size", "0");
    AndroidLog(sb, "Graphics multithreaded", "False");
    AndroidLog(sb, "Graphics shader level", "0");
    AndroidLog(sb, "Resolution", Int(width) + " x " + Int(height) + " (" + Engine::NumberFormat::ToString(aspect) + ")");
    AndroidLog(sb, "Processor frequency", mhz == "unknown" ? mhz : mhz + " MHz");
    AndroidLog(sb, "Processor type", CpuInfo("model name"));
    // The standard library answers 0 where it cannot tell the count.
    AndroidLog(sb, "Processor count", Int(std::thread::hardware_concurrency()));
    AndroidLog(sb, "Dpi", "0");
    AndroidLog(sb, "Operating system",
               known ? std::string(system.sysname) + " " + system.release : std::string("unknown"));
    AndroidLog(sb, "Supported texture formats", Joined(kSupportedFormats));
    AndroidLog(sb, "Unsupported texture formats", Joined(kUnsupportedFormats));
    return sb;
}

void AndroidFeatures::Start() { (void)BuildReport(); }
