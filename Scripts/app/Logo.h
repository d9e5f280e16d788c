#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "Engine/routines/Routine.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "Scripts/services/LogoWaitFlags.h"

#include <string_view>

namespace Engine {
class Label;
namespace Backend {
class Cloud;
}
} // namespace Engine
namespace Vexo::UI {
class RuntimeImage;
}

namespace Quabb {

// The logo scene: fades the logo in, starts the back-end set-up and login, brings the maps up
// to date once the cloud is ready (showing the download's progress), and goes on to the main
// menu once the login and the download have both ended, or once the back end has had
// `BackendWaitLimit` seconds of unscaled time from the start of its set-up, so a back end that
// never answers leaves the player with the local record and the maps the device has. It leaves
// the scene exactly once.
class Logo : public BaseBehaviour {
public:
    static constexpr std::string_view TypeName = "Logo";
    static constexpr float BackendWaitLimit = 10.0f;
    static constexpr std::string_view DownloadLabel = "Download maps: ";

    float FadeDuration = 0.5f;
    float VisibleDuration = 1.5f;
    // Only its alpha changes.
    Engine::Ref<Vexo::UI::RuntimeImage> logoImage;
    Engine::Ref<Engine::Label> DownloadText;

    // The wait flags live with the back-end layer that sets them; these are the logo's names.
    static inline bool& isWaitingForLogin = LogoWaitFlags::isWaitingForLogin;
    static inline bool& isWaitingForMapDownload = LogoWaitFlags::isWaitingForMapDownload;

    Logo() = default;
    Logo(const Logo&) = default;
    void RemapReferences(const Engine::CloneMap& map) override;

    // Once the cloud is ready: makes sure a manifest is stored, then starts the map download.
    void OnCloudInitDone(const Engine::Backend::Cloud& cloud);

    // Whether the scene has asked for the main menu.
    bool HasLeft() const { return left_; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    // What one download run has counted so far, shared by its callbacks.
    struct DownloadProgress {
        int mapCounter = 0;
        int totalMapCount = 0;
    };

    Engine::Routine LogoRoutine();
    Engine::Routine Fade(bool in);
    void SetLogoAlpha(float alpha);
    bool BackendPending() const;

    Engine::FreshOnCopy<int> cloudToken_;
    Engine::FreshOnCopy<float> backendStart_;
    Engine::FreshOnCopy<bool> left_;
};

} // namespace Quabb
