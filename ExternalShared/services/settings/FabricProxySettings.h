#pragma once

// The crash reporter is switched off; nothing reads this.
struct FabricProxySettings {
    static constexpr bool Enabled = false;
    static constexpr bool AllowedInEditor = false;
};
