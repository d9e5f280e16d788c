#pragma once

// Constants of the Android proxy; nothing reads them at run time.
struct AndroidProxySettings {
    static constexpr bool IsDevelopmentBuild = false;
    static constexpr const char* BuildTime = "2018-03-10 10:23:56";
    static constexpr bool Enabled = false;
    static constexpr bool AllowedInEditor = false;
};
