#include "ExternalShared/runtime/startup/FrameworkStartup.h"

#include "ExternalShared/localisation/LanguageManager.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "ExternalShared/runtime/startup/ApplicationStateManager.h"
#include "ExternalShared/runtime/startup/Global.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "ExternalShared/services/ad/AdMobProxy.h"
#include "ExternalShared/services/ad/ChartboostProxy.h"
#include "ExternalShared/services/rate/RateHelper.h"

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
    FrameworkStartupMethod{StartupWave::AfterFirstScene, "RateHelper.Init", &RateHelper::Init},
    FrameworkStartupMethod{StartupWave::AfterFirstScene, "AdMobProxy.Initialize",
                           &Vexo::Ad::AdMobProxy::Initialize},
    FrameworkStartupMethod{StartupWave::AfterFirstScene, "ChartboostProxy.InitializePlugin",
                           &Vexo::Ad::ChartboostProxy::InitializePlugin},
};

} // namespace

std::span<const FrameworkStartupMethod> FrameworkStartupMethods() { return kMethods; }

void AddFrameworkStartupMethods(Engine::Host& host) {
    for (const FrameworkStartupMethod& entry : kMethods)
        host.AddStartup(entry.wave, entry.method);
}

} // namespace Vexo
