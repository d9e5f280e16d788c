/*
 * Turns hue, saturation and luminance into a byte colour. The constructors delegate to the
 * three-number one, which clamps, so Color can count on values in 0..1. It derives two levels, p
 * and q, and reads red, green and blue off the hue circle a third of a turn apart.
 */
#include "ExternalShared/collections/color/HSL.h"

#include "Engine/core/Math.h"

namespace Tesquil::GFX::Conversion {

namespace {

double Channel(double p, double q, double t) {
    // Callers pass a hue in 0..1 shifted by at most a third, so a single wrap is enough.
    if (t < 0.0) t += 1.0;
    if (t > 1.0) t -= 1.0;
    if (6.0 * t < 1.0) return p + (q - p) * 6.0 * t;
    if (2.0 * t < 1.0) return q;
    if (3.0 * t < 2.0) return p + (q - p) * 6.0 * (2.0 / 3.0 - t);
    return p;
}

int ToByte(double value) { return Engine::Math::TruncateToInt(value * 255.0); }

} // namespace

double HSL::SetHelper(double value) {
    if (value > 1.0) return 1.0;
    if (value < 0.0) return 0.0;
    return value;
}

HSL::HSL(double hue, double saturation, double luminance)
    : _h(SetHelper(hue)), _s(SetHelper(saturation)), _l(SetHelper(luminance)) {}

HSL::HSL(const ByteColor& color) : HSL(color.GetHue(), color.GetSaturation(), color.GetBrightness()) {}

HSL::HSL(std::uint8_t R, std::uint8_t G, std::uint8_t B) : HSL(ByteColor::FromArgb(R, G, B)) {}

HSL HSL::Brightness(double factor) {
    _l = SetHelper(_l * factor);
    return HSL(_h, _s, _l);
}

ByteColor HSL::BrightnessC(double factor) { return Brightness(factor).Color(); }

ByteColor HSL::Color() const {
    if (_s == 0.0) {
        const int grey = ToByte(_l);
        return ByteColor::FromArgb(grey, grey, grey);
    }
    // Hue 0, saturation 1 and luminance 0.5 give q = 1 and p = 0, hence the channels 255, 0, 0.
    const double q = _l < 0.5 ? _l * (1.0 + _s) : _l + _s - _l * _s;
    const double p = 2.0 * _l - q;
    const int r = ToByte(Channel(p, q, _h + 1.0 / 3.0));
    const int g = ToByte(Channel(p, q, _h));
    const int b = ToByte(Channel(p, q, _h - 1.0 / 3.0));
    return ByteColor::FromArgb(r, g, b);
}

} // namespace Tesquil::GFX::Conversion
