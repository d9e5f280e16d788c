#pragma once

#include "ExternalShared/services/ad/AdServiceInterfaces.h"

#include <string>

namespace Quabb::Ad {

// Passes the framework's rewarded-video events on, unchanged, to the game's event hub.
class AdServiceLogger : public Vexo::Ad::IRewardedVideoLogger {
public:
    // Start-up entry after the first scene: installs a new logger in the framework.
    static void Register();

    void OnAdStart(bool rewarded, const std::string& placement, const std::string& source) override;
    void OnAdSkipped(bool rewarded, const std::string& placement, const std::string& source) override;
    void OnAdComplete(bool rewarded, const std::string& placement, const std::string& source) override;
};

} // namespace Quabb::Ad
