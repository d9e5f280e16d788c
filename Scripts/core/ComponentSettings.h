#pragma once

namespace Quabb {

// Constant settings of the build.
struct ComponentSettings {
    static constexpr const char* AppVersion = "0.11";
    static constexpr int AppBuild = 0;
};

} // namespace Quabb
