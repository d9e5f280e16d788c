/*
 * Draws random points from boxes and clamps points to them by passing Min and Max on as they stand
 * to shared helpers; the Enabled flag gates clamping alone, never drawing.
 */
#include "ExternalShared/collections/geometry/VectorRanges.h"

#include "Engine/core/Math.h"
#include "ExternalShared/collections/geometry/Vector2Extension.h"
#include "ExternalShared/collections/geometry/Vector3Extension.h"

namespace Vexo::Extensions {

Engine::Vector2 Vector2Range::GetRandom() const {
    return Vector2Extension::Random(Min.x, Max.x, Min.y, Max.y);
}

Engine::Vector2 Vector2Range::Clamp(Engine::Vector2 vec) const {
    if (!Enabled) return vec;
    return {Engine::Math::Clamp(vec.x, Min.x, Max.x), Engine::Math::Clamp(vec.y, Min.y, Max.y)};
}

Engine::Vector3 Vector3Range::GetRandom() const { return Vector3Extension::Random(Min, Max); }

} // namespace Vexo::Extensions
