/*
 * Runs the logo's fade next to the back-end start and leaves for the main menu when both are
 * through. OnEnable starts the routine, Start launches the login, and the cloud event starts the
 * map download. The two sides meet in the wait flags, which LogoRoutine polls.
 */
#include "Scripts/app/Logo.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/ui/Label.h"
#include "ExternalShared/runtime/routines/EnumeratorExtension.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "Scripts/app/AppController.h"
#include "Scripts/data/MapManifest.h"
#include "Scripts/services/CloudFeatures.h"
#include "Scripts/services/LoginFeatures.h"

#include <string>

namespace Quabb {

void Logo::RemapReferences(const Engine::CloneMap& map) {
    BaseBehaviour::RemapReferences(map);
    logoImage = map.Remap(logoImage);
    DownloadText = map.Remap(DownloadText);
}

void Logo::OnEnable() {
    // Clear before the routine starts, so the logo does not flash at full strength.
    SetLogoAlpha(0.0f);
    StartRoutine(LogoRoutine());
}

void Logo::Start() {
    // The wait limit in LogoRoutine counts from here, not from the end of the fade.
    backendStart_ = Engine::Time::UnscaledTime();
    // Added before the login's own handler, so the download starts before the login. The
    // event may come after the scene is gone (the wait gave up), so it holds a handle.
    Engine::Ref<Logo> self(this);
    cloudToken_ = CloudFeatures::Event_CloudInitialized().Add([self](const Engine::Backend::Cloud& cloud) {
        if (Logo* logo = self.Get()) logo->OnCloudInitDone(cloud);
    });
    LoginFeatures::Initialize();
}

void Logo::OnDestroy() {
    // Zero means no handler was added, as when Start has not run.
    if (cloudToken_ != 0) CloudFeatures::Event_CloudInitialized().Remove(cloudToken_);
    cloudToken_ = 0;
}

void Logo::OnCloudInitDone(const Engine::Backend::Cloud&) {
    // A stored manifest is kept; a new one is written only where none exists.
    if (!StorageManager::HasLocalSave<MapManifest>()) {
        StorageManager::Set<MapManifest>(MapManifest::CreateNew(), true);
    }
    // A stored manifest's entry list is never absent: one read without the key holds an empty list.
    auto progress = std::make_shared<DownloadProgress>();
    Engine::Ref<Engine::Label> line = DownloadText;
    LoginFeatures::DownloadMaps(
        [progress, line](int) {
            // Counted before the text is built: with a total of 5, the third call shows "Download
            // maps: 3/5...".
            ++progress->mapCounter;
            if (Engine::Label* text = line.Get()) {
                text->SetText(std::string(DownloadLabel) + std::to_string(progress->mapCounter) + "/" +
                              std::to_string(progress->totalMapCount) + "...");
            }
        },
        [] { isWaitingForMapDownload = false; }, [progress](int count) { progress->totalMapCount = count; });
}

void Logo::SetLogoAlpha(float alpha) {
    if (Vexo::UI::RuntimeImage* image = logoImage.Get()) image->SetAlpha(alpha);
}

bool Logo::BackendPending() const { return isWaitingForMapDownload || isWaitingForLogin; }

Engine::Routine Logo::Fade(bool in) {
    // Fading out mirrors fading in: at t = 0.25 the alpha is 0.75.
    co_await EnumeratorExtension::PeriodicActionScaledEnumerator(
        FadeDuration, [this, in](float t) { SetLogoAlpha(in ? t : 1.0f - t); });
}

Engine::Routine Logo::LogoRoutine() {
    co_await Fade(true);
    co_await EnumeratorExtension::DelayedActionScaledEnumerator(VisibleDuration, nullptr);
    // Checked once per frame. With the default durations the fade and hold take about 2 seconds at
    // normal time scale, which leaves roughly 8 of the 10 for waiting here.
    while (BackendPending()) {
        if (Engine::Time::UnscaledTime() - backendStart_ >= BackendWaitLimit) {
            Engine::Log::Warning("The back end did not answer in time: going on with the local record");
            break;
        }
        co_await Engine::NextFrame{};
    }
    co_await Fade(false);
    // Each enabling starts a routine, so a second one stops here and the menu is loaded once.
    if (left_) co_return;
    left_ = true;
    AppController::LoadMainMenu();
}

} // namespace Quabb
