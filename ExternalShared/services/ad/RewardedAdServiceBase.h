#pragma once

#include "ExternalShared/services/ad/AdServiceInterfaces.h"

namespace Vexo::Ad {

// The receiver form of ShowRewardedVideo, written once over the callback form.
class RewardedAdServiceBase : public IRewardedAdService {
public:
    using IRewardedAdService::ShowRewardedVideo;
    void ShowRewardedVideo(CallbackManagement::ICallbackReceiver* receiver, int onSuccess, int onFail,
                           const std::string& placementID) override;
};

} // namespace Vexo::Ad
