/*
 * Reports the steps of a scene load through EventQueue without drawing anything, and sends the
 * plain logo straight on to the main menu.
 */
#include "Scripts/core/SceneStandIns.h"

#include "Engine/scenes/Scenes.h"
#include "Scripts/core/AppController.h"
#include "Scripts/core/EventQueue.h"

namespace Quabb {

Engine::Routine PlainLoadingPanel::Initialize() {
    EventQueue::NotifyOnSceneLoadStarted();
    co_await Engine::NextFrame{};
}

Engine::Routine PlainLoadingPanel::OnFinish() {
    EventQueue::NotifyOnAfterSceneChange(Engine::Scenes::Active().BuildIndex());
    // Listeners to the scene change get a frame before the load is reported finished.
    co_await Engine::NextFrame{};
    EventQueue::NotifyOnSceneLoadFinished();
}

void PlainLogo::Start() { AppController::LoadMainMenu(); }

} // namespace Quabb
