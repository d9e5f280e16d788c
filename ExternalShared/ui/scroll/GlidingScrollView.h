#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/ui/ScrollView.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"

namespace Vexo::UI {

// A scroll view that can glide its content to a place in a straight line on unscaled time
// (the paging lists).
class GlidingScrollView : public Engine::ScrollView, public CallbackManagement::ICallbackReceiver {
public:
    static constexpr int MID_SCROLL_ACTION = 0;

    GlidingScrollView() = default;
    GlidingScrollView(const GlidingScrollView&) = default;
    ~GlidingScrollView() override { ScrollActionToken.Cancel(); }

    void OnCallback(int methodID, float time) override;

protected:
    // Stops the movement and glides from where the content is to `target`.
    void GlideContentTo(Engine::Vector2 target, float seconds);
    // Whether a glide step may move the content now.
    virtual bool MayGlide() const { return true; }
    void OnDisable() override;
    void OnDestroy() override;

    Engine::FreshOnCopy<Engine::Vector2> TargetPosition;
    Engine::FreshOnCopy<Engine::Vector2> StartPosition;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> ScrollActionToken;
    Engine::FreshOnCopy<bool> callbackDisabled;
};

} // namespace Vexo::UI
