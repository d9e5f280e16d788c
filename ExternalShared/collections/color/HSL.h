#pragma once

#include "ExternalShared/collections/color/ByteColor.h"

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace Tesquil::GFX::Conversion {

// The error type of the colour conversions, carrying the underlying error when there is one.
class GFXConversionException : public std::runtime_error {
public:
    explicit GFXConversionException(const std::string& message, std::exception_ptr inner = nullptr)
        : std::runtime_error(message), inner_(std::move(inner)) {}
    const std::exception_ptr& InnerException() const noexcept { return inner_; }

private:
    std::exception_ptr inner_;
};

// A colour as hue, saturation and luminance, each kept in 0..1 (hue as a fraction of a turn).
// Construction and conversion are plain arithmetic and cannot fail.
class HSL {
public:
    HSL() : HSL(0.0, 0.0, 0.0) {}
    HSL(double hue, double saturation, double luminance);
    // Takes the colour's hue, saturation and brightness as they are: its hue is already a
    // fraction of a turn.
    explicit HSL(const ByteColor& color);
    // The opaque byte colour of these channels, taken as above.
    HSL(std::uint8_t R, std::uint8_t G, std::uint8_t B);

    double H() const { return _h; }
    double S() const { return _s; }
    double L() const { return _l; }
    // Each setter keeps the value in 0..1.
    void H(double value) { _h = SetHelper(value); }
    void S(double value) { _s = SetHelper(value); }
    void L(double value) { _l = SetHelper(value); }

    // The colour with alpha 255; channels are truncated toward zero.
    ByteColor Color() const;

    // Scales this colour's luminance by `factor` (kept in 0..1) and returns a copy of the result.
    HSL Brightness(double factor);
    // The same, returning the copy's colour.
    ByteColor BrightnessC(double factor);

    // `value` kept in 0..1.
    static double SetHelper(double value);

private:
    double _h;
    double _s;
    double _l;
};

} // namespace Tesquil::GFX::Conversion
