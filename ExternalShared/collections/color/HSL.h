#pragma once

#include "ExternalShared/collections/color/ByteColor.h"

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
    HSL(double hue, double saturation, double luminance);
    // Takes the colour's hue, saturation and brightness as they are: its hue is already a
    // fraction of a turn.
    explicit HSL(const ByteColor& color);

    double H() const { return h_; }
    double S() const { return s_; }
    double L() const { return l_; }

    // The colour with alpha 255; channels are truncated toward zero.
    ByteColor Color() const;

private:
    double h_;
    double s_;
    double l_;
};

} // namespace Tesquil::GFX::Conversion
