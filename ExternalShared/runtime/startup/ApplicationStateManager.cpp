/*
 * Takes the game from the start-up scene into scene 1, then stays alive to pass quit and pause to
 * ApplicationStateHandler. BuildStartupScene creates the carrying object, and Start does the rest.
 */
#include "ExternalShared/runtime/startup/ApplicationStateManager.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/loop/Time.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/runtime/startup/ApplicationStateHandler.h"
#include "ExternalShared/runtime/startup/FrameworkStartup.h"
#include "ExternalShared/runtime/startup/Global.h"

namespace Managers {

// Needs the flag that DevelopmentBuildCheck stores in the earlier wave; before that it is still
// false.
void ApplicationStateManager::Init() { Engine::Log::SetEnabled(Global::IsDebugBuild()); }

void ApplicationStateManager::AddStartupMethods(Engine::Host& host) {
    Vexo::AddFrameworkStartupMethods(host);
}

void ApplicationStateManager::BuildStartupScene() {
    Engine::SceneObject::Create("ApplicationStateManager")->AddComponent<ApplicationStateManager>();
}

void ApplicationStateManager::Start() {
    // Without this the object would go with scene 0, and quit and pause would no longer be
    // forwarded.
    Engine::Scenes::KeepAcrossLoads(cachedGameObject());
    Engine::Time::SetTargetFrameRate(TargetFrameRate);
    ApplicationStateHandler::OnStart();
    Engine::Scenes::Load(1);
}

void ApplicationStateManager::OnApplicationQuit() { ApplicationStateHandler::OnApplicationQuit(); }
void ApplicationStateManager::OnApplicationPause(bool paused) { ApplicationStateHandler::OnApplicationPause(paused); }

} // namespace Managers
