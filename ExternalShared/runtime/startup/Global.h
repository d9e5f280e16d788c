#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The running game's values: the user, the version and the debug-build flag. Plain stores.
class Global {
public:
    static const std::string& UserName();
    static void UserName(std::string value);
    static const std::string& UserId();
    static void UserId(std::string value);
    static const std::string& AppVersionString();
    static void AppVersionString(std::string value);
    static int32_t AppVersion();
    static void AppVersion(int32_t value);
    static bool IsDebugBuild();
    static void IsDebugBuild(bool value);
};

// The platform name that picks platform-specific texts.
class BuildTargetHelper {
public:
    static constexpr const char* GlobalTarget = "global";
    static constexpr const char* WebPlayerTarget = "webplayer";
    static constexpr const char* IPhoneTarget = "iphone";
    static constexpr const char* AndroidTarget = "android";
    static constexpr const char* MetroTarget = "metro";
    static constexpr const char* DummyTarget = "dummy";
    static constexpr const char* ConsoleTarget = "console";

    // The running game's; AndroidTarget until set.
    static const std::string& CurrentBuildTarget();
    static void CurrentBuildTarget(std::string value);
    static const char* GetGlobalBuildTarget() { return GlobalTarget; }
};

// Reads or replaces the device clipboard's text through the engine.
class ClipboardHelper {
public:
    static std::string clipBoard();
    static void clipBoard(std::string_view text);
};

// Fills Global's debug-build flag before the first scene.
class DevelopmentBuildChecker {
public:
    // True in builds that define DEVELOPMENT_BUILD.
    static bool IsDevelopmentBuild();
    static void DevelopmentBuildCheck();
};
