#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"
#include "Engine/ui/PushButton.h"

namespace Vexo::UI {

// A button that grows to 1.2 times while pressed (in at most five frames) and shrinks back,
// instead of changing colour.
class PopUpButton : public Engine::PushButton {
public:
    static constexpr float kGrowth = 1.2f;

    PopUpButton() = default;
    PopUpButton(const PopUpButton&) = default;

    float ScaleBlend() const { return m_Scale; }

protected:
    void Awake() override;
    void Update() override;
    void ApplyState() override;

private:
    enum class Routine { None, Pop, Normal };
    static Engine::Vector3 GrownScale() { return {kGrowth, kGrowth, kGrowth}; }

    Engine::FreshOnCopy<Engine::Vector3, &Engine::WholeValue<Engine::Vector3, 1, 1, 1>> originalScale;
    Engine::FreshOnCopy<Engine::Vector3, &GrownScale> targetSize;
    Engine::FreshOnCopy<float> m_Scale;
    Engine::FreshOnCopy<Routine, Routine::None> currentCoroutine;
    Engine::FreshOnCopy<bool> awake_;
};

} // namespace Vexo::UI
