#pragma once

#include "Engine/core/Color32.h"

#include <string_view>

namespace Engine {

class Host;
class Texture;

// Small drawings straight into a picture for the services' overlays (the advert placeholder,
// the busy spinner, the device dialog, the debug console): blended rectangles, rings and text
// in the default font. Positions are pixels from the bottom-left, as the picture stores them.
class ScreenSketch {
public:
    ScreenSketch(Host& host, Texture& target);

    int Width() const;
    int Height() const;
    void FillRect(int x, int y, int width, int height, Color32 color);
    void FrameRect(int x, int y, int width, int height, int thickness, Color32 color);
    // A ring arc from `fromTurn` to `toTurn` (0..1 of a full turn, clockwise from the top).
    void Arc(float centreX, float centreY, float radius, float thickness, float fromTurn, float toTurn,
             Color32 color);
    // Left end of the baseline at (x, y); answers the width drawn.
    int Text(int x, int y, std::string_view text, int pixelSize, Color32 color);
    int TextWidth(std::string_view text, int pixelSize);
    // The text centred on x.
    void CentredText(int centreX, int y, std::string_view text, int pixelSize, Color32 color);

private:
    void Blend(int x, int y, Color32 color, int coverage);

    Host& host_;
    Texture& target_;
};

} // namespace Engine
