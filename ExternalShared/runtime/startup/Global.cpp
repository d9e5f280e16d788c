#include "ExternalShared/runtime/startup/Global.h"

#include "Engine/platform/Clipboard.h"

void Global::ResetForTests() {
    s_UserName.clear();
    s_UserId.clear();
    s_AppVersionString.clear();
    s_AppVersion = 0;
    s_IsDebugBuild = false;
}

std::string ClipboardHelper::clipBoard() { return Engine::Clipboard::Get(); }
void ClipboardHelper::clipBoard(std::string_view text) { Engine::Clipboard::Set(text); }

bool DevelopmentBuildChecker::IsDevelopmentBuild() {
#ifdef DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

void DevelopmentBuildChecker::DevelopmentBuildCheck() { Global::IsDebugBuild(IsDevelopmentBuild()); }
