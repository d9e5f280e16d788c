/*
 * Holds the game-wide values and the build target name behind pairs of static overloads, one to
 * read and one to write. Both sets live in FrameworkStatics, each under the class it belongs to.
 * DevelopmentBuildCheck turns a compile-time macro into the run-time flag that other code reads.
 */
#include "ExternalShared/runtime/startup/Global.h"

#include "Engine/platform/Clipboard.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

namespace {

struct GlobalValues {
    std::string userName;
    std::string userId;
    std::string appVersionString;
    int32_t appVersion = 0;
    bool isDebugBuild = false;
};

// The string getters return references into this state, so a later set shows through them; copy
// the string to keep the old value.
GlobalValues& Values() { return FrameworkStatics::StateOf<Global, GlobalValues>(); }

// The initialiser gives the name its starting value, where a bare string would begin empty.
struct BuildTarget {
    std::string current = BuildTargetHelper::AndroidTarget;
};

std::string& Target() { return FrameworkStatics::StateOf<BuildTargetHelper, BuildTarget>().current; }

} // namespace

const std::string& Global::UserName() { return Values().userName; }
void Global::UserName(std::string value) { Values().userName = std::move(value); }
const std::string& Global::UserId() { return Values().userId; }
void Global::UserId(std::string value) { Values().userId = std::move(value); }
const std::string& Global::AppVersionString() { return Values().appVersionString; }
void Global::AppVersionString(std::string value) { Values().appVersionString = std::move(value); }
int32_t Global::AppVersion() { return Values().appVersion; }
void Global::AppVersion(int32_t value) { Values().appVersion = value; }
bool Global::IsDebugBuild() { return Values().isDebugBuild; }
void Global::IsDebugBuild(bool value) { Values().isDebugBuild = value; }

const std::string& BuildTargetHelper::CurrentBuildTarget() { return Target(); }
void BuildTargetHelper::CurrentBuildTarget(std::string value) { Target() = std::move(value); }

std::string ClipboardHelper::clipBoard() { return Engine::Clipboard::Get(); }
void ClipboardHelper::clipBoard(std::string_view text) { Engine::Clipboard::Set(text); }

// Settled when this source is compiled, so the macro must be defined here and not only for the
// callers.
bool DevelopmentBuildChecker::IsDevelopmentBuild() {
#ifdef DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

// Overwrites the flag, so a value set before this step is lost.
void DevelopmentBuildChecker::DevelopmentBuildCheck() { Global::IsDebugBuild(IsDevelopmentBuild()); }
