#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "ExternalShared/collections/geometry/ItemList.h"

namespace Vexo::Extensions {

// A 2D box of values set in the editor. `Enabled` switches the clamp on; drawing ignores it.
class Vector2Range {
public:
    bool Enabled = false;
    Engine::Vector2 Min;
    Engine::Vector2 Max;

    // Uniform per component between Min and Max, both ends included, x first.
    Engine::Vector2 GetRandom() const;
    // vec limited to [Min, Max] per component when Enabled, else vec unchanged.
    Engine::Vector2 Clamp(Engine::Vector2 vec) const;
};

class Vector3Range {
public:
    Vector3Range() = default;
    // Enabled stays false.
    Vector3Range(Engine::Vector3 min, Engine::Vector3 max) : Min(min), Max(max) {}

    bool Enabled = false;
    Engine::Vector3 Min;
    Engine::Vector3 Max;

    Engine::Vector3 GetRandom() const;
};

class Vector3RangeList : public ItemList<Vector3Range> {};

} // namespace Vexo::Extensions
