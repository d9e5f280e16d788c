#pragma once

#include "Engine/objects/Behaviour.h"

namespace Engine {

// An interface image. Nothing is drawn yet; the component exists so rows of images can be
// pooled, shown and hidden.
class Image : public Behaviour {
public:
    Image() = default;
    Image(const Image&) = default;
};

} // namespace Engine
