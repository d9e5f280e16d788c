#pragma once

#include <string>

namespace Vexo {

// Constant settings of the build. The store identifiers are deployment values, read from the
// deployment's settings ("store.packageId", "store.iosId", "store.iosBundleId") on first use.
struct ComponentSettings {
    static constexpr const char* AppVersion = "0.11";
    static constexpr const char* AppName = "quabb";
    static constexpr int AppBuild = 0;
    static constexpr bool IsGameScriptsInPluginsFolder = false;

    struct StoreIds {
        std::string android;
        std::string ios;
        std::string iosBundle;
    };
    static StoreIds& Store();
};

} // namespace Vexo
