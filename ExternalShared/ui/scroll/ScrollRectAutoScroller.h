#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/ScrollView.h"

namespace Vexo::UI {

// Keeps pushing a scroll view: every frame its vertical speed grows by Speed x the unscaled
// frame time.
class ScrollRectAutoScroller : public Engine::Behaviour {
public:
    ScrollRectAutoScroller() = default;
    ScrollRectAutoScroller(const ScrollRectAutoScroller&) = default;

    float Speed = 1.0f;
    Engine::FreshOnCopy<Engine::Vector2> cachedVelocity;

protected:
    void OnEnable() override { view_ = Owner().GetComponent<Engine::ScrollView>(); }
    void Update() override;

private:
    Engine::FreshOnCopy<Engine::Ref<Engine::ScrollView>> view_;
};

} // namespace Vexo::UI
