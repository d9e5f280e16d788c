#pragma once

// The framework's own social layer is switched off; nothing reads this.
struct TarvoSocialProxySettings {
    static constexpr bool Enabled = false;
    static constexpr bool AllowedInEditor = false;
};
