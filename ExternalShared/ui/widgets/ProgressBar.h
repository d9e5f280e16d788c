#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/Ref.h"

namespace Vexo::UI {

// A marker at a fraction of its parent's width: both x anchors sit at the percentage.
class ProgressBar : public Engine::Behaviour {
public:
    ProgressBar() = default;
    // A copy looks its own rectangle up.
    ProgressBar(const ProgressBar&) = default;

    float Percentage() const { return percentage; }
    void Percentage(float value);

private:
    // Its rectangle, looked up once.
    Engine::RectangleTransform* rectTransform();

    Engine::FreshOnCopy<Engine::Ref<Engine::RectangleTransform>> _rectTransform;
    float percentage = 0.0f;
};

} // namespace Vexo::UI
