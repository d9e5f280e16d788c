#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "Scripts/events/EventListeners.h"

#include <string_view>

namespace Vexo::UI {
class HerpElement;
}

namespace Quabb::UI {

class QuabbButton;

// The highlight offer: while the character falls onto the start platform of a story map, a
// button offers the form hint for the rest of the visit in exchange for a rewarded video.
class HighlightPromoGUI : public VexoSingleton<HighlightPromoGUI>,
                          public IOnCurrentPlatformIndexChangedListener,
                          public ILandedStateChangedListener {
public:
    static constexpr std::string_view TypeName = "HighlightPromoGUI";
    static constexpr std::string_view TemplatePath = "GUI/HighlightPromoGUI";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{.LoadFromPrefab = true,
                                                                                 .PrefabName = TemplatePath};
    static constexpr const char* Placement = "highlight";

    Engine::Ref<Vexo::UI::HerpElement> Herp;
    Engine::Ref<QuabbButton> Button;

    HighlightPromoGUI() = default;
    HighlightPromoGUI(const HighlightPromoGUI&) = default;

    // Listens to platform-index changes, once the game scene has loaded.
    void Initialize();
    // Stops listening and takes the offer away.
    void Release();
    void Show();
    void Hide();
    void OnHighlightClick();
    bool IsShown() const { return shown_; }

    void OnSingletonInitComplete() override;
    void OnCurrentPlatformIndexChanged(int index) override;
    void OnLandedStateChangedListener(bool isLanded) override;

protected:
    void RemapReferences(const Engine::CloneMap& map) override;
    void OnDestroy() override;

private:
    static void OnVideoFinished(bool watched);

    Engine::FreshOnCopy<bool> shown_;
};

} // namespace Quabb::UI
