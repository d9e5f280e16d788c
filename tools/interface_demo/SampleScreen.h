#pragma once

#include "Engine/ui/Label.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/ui/herp/HerpElement.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "ExternalShared/ui/scroll/OptimizedVerticalScrollRect.h"
#include "ExternalShared/ui/widgets/ProgressBar.h"

namespace InterfaceDemo {

// A sample screen of the interface framework on the shared canvas of order 1000: a panel that
// scales in, a picture, a title with a coloured word, a Play button, a round timer, a progress
// marker and a recycling ranking of 1000 rows. Its pictures are drawn here, not loaded.
struct SampleScreen {
    Vexo::UI::HerpElement* panel = nullptr;
    Vexo::UI::RuntimeImage* picture = nullptr;
    Vexo::UI::RuntimeImage* timer = nullptr;
    Engine::Label* title = nullptr;
    Engine::PushButton* play = nullptr;
    Engine::Label* playLabel = nullptr;
    Vexo::UI::ProgressBar* progress = nullptr;
    Vexo::UI::OptimizedVerticalScrollRect* ranking = nullptr;

    // Builds it under the current host; the panel starts its show.
    static SampleScreen Build();
    // Moves the timer and the progress marker to `t` (0..1).
    void Animate(float t);
};

} // namespace InterfaceDemo
