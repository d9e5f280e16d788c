#pragma once

#include "Engine/objects/Behaviour.h"

namespace Engine {

// Cuts whatever its subtree draws (and hits) to its own rectangle; nested ones intersect.
class ClipRect : public Behaviour {
public:
    ClipRect() = default;
    ClipRect(const ClipRect&) = default;
};

} // namespace Engine
