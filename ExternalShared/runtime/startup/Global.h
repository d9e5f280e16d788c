#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Process-wide values: the user, the version and the debug-build flag. Plain stores.
class Global {
public:
    static inline std::string s_UserName;
    static inline std::string s_UserId;
    static inline std::string s_AppVersionString;
    static inline int32_t s_AppVersion = 0;
    static inline bool s_IsDebugBuild = false;

    static const std::string& UserName() { return s_UserName; }
    static void UserName(std::string value) { s_UserName = std::move(value); }
    static const std::string& UserId() { return s_UserId; }
    static void UserId(std::string value) { s_UserId = std::move(value); }
    static const std::string& AppVersionString() { return s_AppVersionString; }
    static void AppVersionString(std::string value) { s_AppVersionString = std::move(value); }
    static int32_t AppVersion() { return s_AppVersion; }
    static void AppVersion(int32_t value) { s_AppVersion = value; }
    static bool IsDebugBuild() { return s_IsDebugBuild; }
    static void IsDebugBuild(bool value) { s_IsDebugBuild = value; }

    static void ResetForTests();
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

    static inline std::string s_CurrentBuildTarget = AndroidTarget;

    static const std::string& CurrentBuildTarget() { return s_CurrentBuildTarget; }
    static void CurrentBuildTarget(std::string value) { s_CurrentBuildTarget = std::move(value); }
    static const char* GetGlobalBuildTarget() { return GlobalTarget; }

    static void ResetForTests() { s_CurrentBuildTarget = AndroidTarget; }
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
