#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Behaviour.h"

#include <cstdint>

namespace Engine {

// A box for 3D ray probes on its object's layer (nothing is simulated in 3D). It sits at
// `Center` in the object's space, with `Size` along the object's axes, and follows the
// transform at every probe. It is probed while enabled on an active object.
class BoxShape3D : public Behaviour {
public:
    BoxShape3D() = default;
    BoxShape3D(const BoxShape3D&) = default;
    ~BoxShape3D() override;

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size) { size_ = size; }
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) { isTrigger_ = trigger; }

    // Distance along the unit `direction` at which the ray enters the box, within
    // `maxDistance`; false when it misses, or starts inside. `normal` gets the entered face.
    bool Intersect(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                   Vector3& normal) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld3D;
    void Leave();

    Vector3 center_;
    Vector3 size_{1.0f, 1.0f, 1.0f};
    bool isTrigger_ = false;
    FreshOnCopy<int, -1> registryIndex_;
    FreshOnCopy<uint32_t> generation_;
};

} // namespace Engine
