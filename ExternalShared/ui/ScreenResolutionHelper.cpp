/*
 * Turns screen percentages into pixel sizes by multiplying them with a stored hundredth of the
 * screen. Width and height are filled separately on first request and kept in state held by
 * FrameworkStatics, so a later resolution change does not show while that state lasts.
 */
#include "ExternalShared/ui/ScreenResolutionHelper.h"

#include "Engine/loop/Host.h"
#include "Engine/render/Drawing.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

namespace Vexo::UI {

ScreenResolutionHelper::State& ScreenResolutionHelper::state() {
    return FrameworkStatics::StateOf<ScreenResolutionHelper, State>();
}

float ScreenResolutionHelper::BaseScreenWidth() {
    State& s = state();
    // A 1920-pixel screen stores 19.2, so GetWidth(50) gives 960.
    if (!s.screenWidth) s.screenWidth = static_cast<float>(Engine::Host::Current().Draw().ScreenWidth()) / 100.0f;
    return *s.screenWidth;
}

float ScreenResolutionHelper::BaseScreenHeight() {
    State& s = state();
    if (!s.screenHeight)
        s.screenHeight = static_cast<float>(Engine::Host::Current().Draw().ScreenHeight()) / 100.0f;
    return *s.screenHeight;
}

ScreenResolutionHelper::LayoutSize ScreenResolutionHelper::GetWidth(float widthPercentage) {
    // The other axis is reported as 0, not as the full screen height; GetHeight mirrors this.
    return {BaseScreenWidth() * widthPercentage, 0.0f};
}

ScreenResolutionHelper::LayoutSize ScreenResolutionHelper::GetHeight(float heightPercentage) {
    return {0.0f, BaseScreenHeight() * heightPercentage};
}

ScreenResolutionHelper::LayoutSize ScreenResolutionHelper::GetSize(float widthPercentage, float heightPercentage) {
    return {BaseScreenWidth() * widthPercentage, BaseScreenHeight() * heightPercentage};
}

} // namespace Vexo::UI
