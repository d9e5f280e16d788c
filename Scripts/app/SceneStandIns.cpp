/*
 * Raises the scene-change events frame by frame and holds the logo scene until the back end is
 * done. PlainLogo registers the cloud callback, starts the login and then polls two wait flags.
 * The callback starts the map download, whose own callback lowers one of those flags.
 */
#include "Scripts/app/SceneStandIns.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Time.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "Scripts/app/AppController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/data/MapManifest.h"
#include "Scripts/services/CloudFeatures.h"
#include "Scripts/services/LoginFeatures.h"
#include "Scripts/services/LogoWaitFlags.h"

namespace Quabb {

Engine::Routine PlainLoadingPanel::Initialize() {
    EventQueue::NotifyOnSceneLoadStarted();
    co_await Engine::NextFrame{};
}

Engine::Routine PlainLoadingPanel::OnFinish() {
    // The index is read when the routine runs, so the new scene must be active by then. One frame
    // separates this event from the finished one.
    EventQueue::NotifyOnAfterSceneChange(Engine::Scenes::Active().BuildIndex());
    co_await Engine::NextFrame{};
    EventQueue::NotifyOnSceneLoadFinished();
}

namespace {

// Once the cloud is ready: make sure a manifest is stored, then bring the maps up to date.
void OnCloudInitDone(const Engine::Backend::Cloud&) {
    if (!StorageManager::HasLocalSave<MapManifest>()) {
        StorageManager::Set<MapManifest>(std::make_shared<MapManifest>(), true);
    }
    LoginFeatures::DownloadMaps(nullptr, [] { LogoWaitFlags::isWaitingForMapDownload = false; }, nullptr);
}

} // namespace

void PlainLogo::Start() {
    // Added before the login's own handler, so the download starts first.
    CloudFeatures::Event_CloudInitialized().Add(&OnCloudInitDone);
    LoginFeatures::Initialize();
    StartRoutine(WaitForBackend());
}

Engine::Routine PlainLogo::WaitForBackend() {
    // Unscaled time keeps the limit running even while the game's time scale is zero.
    const double since = Engine::Time::UnscaledTime();
    while (LogoWaitFlags::isWaitingForLogin || LogoWaitFlags::isWaitingForMapDownload) {
        if (Engine::Time::UnscaledTime() - since >= MaxWaitSeconds) {
            Engine::Log::Warning("The back end did not answer in time: going on with the local record");
            break;
        }
        co_await Engine::NextFrame{};
    }
    // Reached both when the flags are down and after the timeout, which leaves the flags as they
    // are.
    AppController::LoadMainMenu();
}

} // namespace Quabb
