#pragma once

#include "ExternalShared/services/ad/AdServiceInterfaces.h"

#include <string>

namespace Quabb::Ad {

// Passes the framework's rewarded-video events on, unchanged, to the game's event hub.
class AdServiceLogger : public Vexo::Ad::IRewardedVideoLogger {
public:
    using Notify = void (*)(bool rewarded, const std::string& placement, const std::string& source);
    // Where the three events go: the event hub's NotifyOnAdStart, NotifyOnAdSkip and
    // NotifyOnAdComplete.
    struct Targets {
        Notify start = nullptr;
        Notify skip = nullptr;
        Notify complete = nullptr;
    };

    explicit AdServiceLogger(Targets targets) : targets_(targets) {}

    // Start-up entry after the first scene: installs a new logger in the framework.
    static void Register();
    // The targets Register hands to the logger; the game's event hub sets them.
    static Targets& HubTargets();

    void OnAdStart(bool rewarded, const std::string& placement, const std::string& source) override;
    void OnAdSkipped(bool rewarded, const std::string& placement, const std::string& source) override;
    void OnAdComplete(bool rewarded, const std::string& placement, const std::string& source) override;

private:
    Targets targets_;
};

} // namespace Quabb::Ad
