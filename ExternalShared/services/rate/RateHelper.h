#pragma once

#include "ExternalShared/services/dialogs/NativeDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine::Reflect {
class ModuleBuilder;
}

// The prompt that asks the player to rate the game. It counts the occasions on which it could
// appear, shows the device's dialog once enough of them passed in this run, remembers a rating
// or a refusal for the current build, and reports each answer to analytics. Stored by
// StorageManager in the binary record format (file "RateHelper").
class RateHelper {
public:
    static constexpr int EventCountToFire = 5;
    static constexpr const char* StoreLinkPrefix = "market://details?id=";

    // The build number, as text, for which the player rated or declined; none before.
    std::optional<std::string> RatedVersion;
    int CurrentEventCount = 0;

    // The stored object, fetched on first use and kept.
    static const std::shared_ptr<RateHelper>& Instance();
    // The current build's marker: the build number as decimal text.
    static std::string CurrentBuildMarker();

    // Start-up entry after the first scene: the count starts again unless this build is rated.
    static void Init();
    // One occasion: test, show, callback, count.
    static void TryToFire(std::function<void(bool shown)> onFinish = nullptr);
    static void IncreaseEvent();
    static bool Save();
    static void ShowPanel();
    static void GoToStore();
    static void OnDialogAnswer(NativeDialogResult answer);
    // Category "rate", action "yes", "no", "remind" or "cancel"; nothing for another value.
    static void SendAnalytics(int answer);

    // Where SendAnalytics goes: the analytics client's event call, set by it.
    using EventSender = void (*)(const std::string& category, const std::string& action);
    static EventSender& AnalyticsSender();
};

void RegisterRateHelperType(Engine::Reflect::ModuleBuilder& module);
