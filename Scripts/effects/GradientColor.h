#pragma once

#include "Engine/core/Color.h"
#include "ExternalShared/serialization/ByteSerializer.h"

#include <memory>
#include <optional>
#include <string>

namespace Quabb {

// A named pair of colours: the two ends of a button's or a label's gradient.
class GradientColor {
public:
    // A label for the editing tools; never stored.
    std::optional<std::string> Name;
    Engine::Color StartColor;
    Engine::Color EndColor;

    GradientColor() = default;

    // "New Color", white to white.
    static std::shared_ptr<GradientColor> CreateNew();
};

// Field 1 StartColor, 2 EndColor, each a colour record, always written. A colour is read from
// all-zero, so a stored black stays black whatever the object held before.
struct GradientColorExtension {
    static void ToBSArray(const GradientColor& value);
    static std::shared_ptr<GradientColor> FromBSArray(std::shared_ptr<GradientColor> value, ByteSerializer::Data data);
};

} // namespace Quabb
