#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"
#include "ExternalShared/ui/scroll/OptimizedVerticalScrollRect.h"

namespace Vexo::UI {

class OpenableScrollRectElement;

// Opens one row of a list at a time: the row grows from 100 to 200 over 0.15 s while the list
// keeps it in view, and shrinks back when tapped again or when another row opens.
class OpenableScrollRectElementManager : public Engine::Behaviour, public CallbackManagement::ICallbackReceiver {
public:
    static constexpr int MID_SET_HEIGHT = 0;
    static constexpr int MID_SET_HEIGHT_FINISHED = 1;
    static constexpr float kClosedHeight = 100.0f;
    static constexpr float kOpenHeight = 200.0f;
    static constexpr float kSeconds = 0.15f;

    OpenableScrollRectElementManager() = default;
    OpenableScrollRectElementManager(const OpenableScrollRectElementManager&) = default;
    ~OpenableScrollRectElementManager() override;

    Engine::Ref<OptimizedVerticalScrollRect> SRect;
    Engine::FreshOnCopy<ScrollRectItem*> OpenedElement;

    void Open(ScrollRectItem* item);
    void OnCallback(int methodID, float time) override;
    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void OnDisable() override { SetHeightToken.Cancel(); }
    void OnDestroy() override { callbackDisabled = true; }

private:
    void StartOpening(ScrollRectItem* item);
    void StartClosing(ScrollRectItem* item);
    static OpenableScrollRectElement* ViewOf(ScrollRectItem* item);

    Engine::FreshOnCopy<ScrollRectItem*> currentItem;
    Engine::FreshOnCopy<bool> setVisibility;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> SetHeightToken;
    Engine::FreshOnCopy<bool> callbackDisabled;
};

} // namespace Vexo::UI
