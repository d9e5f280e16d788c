#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"
#include "ExternalShared/runtime/pools/ControlPoolingBehaviour.h"
#include "Scripts/screens/QuabbButton.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine {
class Label;
class LineLayout;
class SceneObject;
} // namespace Engine
namespace Vexo::UI {
class ContentSizeFitterMax;
}

namespace Quabb::UI {

// A small question over everything on the shared canvas 1000: a text, an optional row of
// themed buttons and its own dark backdrop. Dialogs are pooled: a hidden one waits inactive
// under the canvas and comes back, buttons and all, with the next request.
class ConfirmationGUI : public ControlPoolingBehaviour<QuabbButton>,
                        public CallbackManagement::ICallbackReceiver {
public:
    static constexpr std::string_view TypeName = "ConfirmationGUI";
    static constexpr int MID_DISABLE_LAYOUT_CONTROLS = 0;

    Engine::Ref<Engine::Label> Text;
    Engine::Ref<Engine::SceneObject> DarknessObject;
    Engine::Ref<Engine::LineLayout> MainGroup;
    Engine::Ref<Vexo::UI::ContentSizeFitterMax> Fitter;
    Engine::Ref<Engine::LineLayout> ButtonLayoutGroup;

    ConfirmationGUI() = default;
    ConfirmationGUI(const ConfirmationGUI&) = default;

    // A dialog from the pool, or a new one from "GUI/ConfirmationGUI" put on top of canvas
    // 1000; reset either way.
    static ConfirmationGUI* Request();

    void SetDefaultState();
    void SetText(const std::string& text);
    // At least `n` buttons in the row; the caller gives them text, action and theme.
    void RequestControls(int n) override;
    void SetupControl(QuabbButton* control) override;
    void Show(std::function<void()> onHideAction);
    // Lays the dialog out in this frame and freezes the layout in the next.
    void Initialize();
    void Hide();
    void SetDarknessState(bool shown);
    bool HasButton() const { return hasButton; }

    void OnCallback(int methodID, float time) override;

    static int PoolSize();

protected:
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::FreshOnCopy<bool> hasButton;
    Engine::FreshOnCopy<std::function<void()>> onHide;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> DisableLayoutControlsToken;
    Engine::FreshOnCopy<bool> callbackDisabled;
};

} // namespace Quabb::UI
