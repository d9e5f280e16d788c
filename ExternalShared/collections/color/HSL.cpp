#include "ExternalShared/collections/color/HSL.h"

#include "Engine/core/Math.h"

namespace Tesquil::GFX::Conversion {

namespace {

double ClampUnit(double v) {
    if (v > 1.0) return 1.0;
    if (v < 0.0) return 0.0;
    return v;
}

double Channel(double p, double q, double t) {
    if (t < 0.0) t += 1.0;
    if (t > 1.0) t -= 1.0;
    if (6.0 * t < 1.0) return p + (q - p) * 6.0 * t;
    if (2.0 * t < 1.0) return q;
    if (3.0 * t < 2.0) return p + (q - p) * 6.0 * (2.0 / 3.0 - t);
    return p;
}

int ToByte(double value) { return Engine::Math::TruncateToInt(value * 255.0); }

} // namespace

HSL::HSL(double hue, double saturation, double luminance)
    : h_(ClampUnit(hue)), s_(ClampUnit(saturation)), l_(ClampUnit(luminance)) {}

HSL::HSL(const ByteColor& color) : HSL(color.GetHue(), color.GetSaturation(), color.GetBrightness()) {}

ByteColor HSL::Color() const {
    if (s_ == 0.0) {
        const int grey = ToByte(l_);
        return ByteColor::FromArgb(grey, grey, grey);
    }
    const double q = l_ < 0.5 ? l_ * (1.0 + s_) : l_ + s_ - l_ * s_;
    const double p = 2.0 * l_ - q;
    const int r = ToByte(Channel(p, q, h_ + 1.0 / 3.0));
    const int g = ToByte(Channel(p, q, h_));
    const int b = ToByte(Channel(p, q, h_ - 1.0 / 3.0));
    return ByteColor::FromArgb(r, g, b);
}

} // namespace Tesquil::GFX::Conversion
