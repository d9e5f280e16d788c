#pragma once

#include "Scripts/app/AdManager.h"

namespace Quabb::Ad {

// The game core's rewarded videos (the revive and the highlight offer) from the advertising
// layer.
class AdLayerVideos : public IRewardedVideos {
public:
    // Start-up entry after the first scene: the game core asks the advertising layer from now
    // on, unless another source was set before.
    static void Install();

    bool IsReady() override;
    bool IsReadyFor(std::string_view placement) override;
    void Show(std::string_view placement, std::function<void(bool)> onFinish) override;
};

} // namespace Quabb::Ad
