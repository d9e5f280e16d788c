#pragma once

#include <optional>

namespace Vexo::UI {

// Percentages of the screen for debug layouts: a percentage of 50 is half the screen.
class ScreenResolutionHelper {
public:
    // A width and height for a debug layout, in screen pixels.
    struct LayoutSize {
        float width = 0.0f;
        float height = 0.0f;
    };

    // The screen size / 100, read on first use.
    static float BaseScreenWidth();
    static float BaseScreenHeight();
    static LayoutSize GetWidth(float widthPercentage);
    static LayoutSize GetHeight(float heightPercentage);
    static LayoutSize GetSize(float widthPercentage, float heightPercentage);

private:
    struct State {
        std::optional<float> screenWidth;
        std::optional<float> screenHeight;
    };
    static State& state();
};

} // namespace Vexo::UI
