#pragma once

#include "Engine/core/Vector3.h"
#include "Engine/ui/PushButton.h"

namespace Vexo::UI {

// A button that grows to 1.2 times while pressed (in at most five frames) and shrinks back,
// instead of changing colour.
class PopUpButton : public Engine::PushButton {
public:
    static constexpr float kGrowth = 1.2f;

    PopUpButton() = default;
    PopUpButton(const PopUpButton& other) : Engine::PushButton(other) {}

    float ScaleBlend() const { return m_Scale; }

protected:
    void Awake() override;
    void Update() override;
    void ApplyState() override;

private:
    enum class Routine { None, Pop, Normal };

    Engine::Vector3 originalScale{1.0f, 1.0f, 1.0f};
    Engine::Vector3 targetSize{kGrowth, kGrowth, kGrowth};
    float m_Scale = 0.0f;
    Routine currentCoroutine = Routine::None;
    bool awake_ = false;
};

} // namespace Vexo::UI
