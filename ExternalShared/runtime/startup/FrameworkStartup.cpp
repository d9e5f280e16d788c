#include "ExternalShared/runtime/startup/FrameworkStartup.h"

#include "ExternalShared/localisation/LanguageManager.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "ExternalShared/runtime/startup/ApplicationStateManager.h"
#include "ExternalShared/runtime/startup/Global.h"
#include "ExternalShared/serialization/storage/StorageManager.h"

#include <array>

namespace Vexo {

namespace {

using Engine::StartupWave;

constexpr std::array kMethods = {
    FrameworkStartupMethod{StartupWave::BeforeFirstScene, "DevelopmentBuildChecker.DevelopmentBuildCheck",
                           &DevelopmentBuildChecker::DevelopmentBuildCheck},
    FrameworkStartupMethod{StartupWave::AfterFirstScene, "CoroutineHandler.Initialize",
                           &CoroutineHandler::Initialize},
    FrameworkStartupMethod{StartupWave::AfterFirstScene, "GameManager.Init", &GameManager::Init},
    FrameworkStartupMethod{StartupWave::AfterFirstScene, "LanguageManager.Init", &LanguageManager::Init},
    FrameworkStartupMethod{StartupWave::AfterFirstScene, "StorageManager.Init", &StorageManager::Init},
    FrameworkStartupMethod{StartupWave::AfterFirstScene, "ApplicationStateManager.Init",
                           &Managers::ApplicationStateManager::Init},
};

} // namespace

std::span<const FrameworkStartupMethod> FrameworkStartupMethods() { return kMethods; }

void AddFrameworkStartupMethods(Engine::Host& host) {
    for (const FrameworkStartupMethod& entry : kMethods)
        host.AddStartup(entry.wave, entry.method);
}

} // namespace Vexo
