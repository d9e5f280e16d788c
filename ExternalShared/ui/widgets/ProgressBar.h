#pragma once

#include "Engine/objects/Behaviour.h"

namespace Vexo::UI {

// A marker at a fraction of its parent's width: both x anchors sit at the percentage.
class ProgressBar : public Engine::Behaviour {
public:
    ProgressBar() = default;
    ProgressBar(const ProgressBar&) = default;

    float Percentage() const { return percentage; }
    void Percentage(float value);

private:
    float percentage = 0.0f;
};

} // namespace Vexo::UI
