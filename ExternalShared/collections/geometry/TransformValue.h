#pragma once

#include "Engine/core/Quaternion.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/collections/geometry/ItemList.h"

namespace Vexo::Extensions {

// A snapshot of a transform: position and rotation (world ones, or local ones when taken with
// local = true), and the local scale. A snapshot can instead name a live transform
// (`cachedTransform`); while that one is alive, interpolating towards it or applying it uses
// its current world values.
struct TransformValue {
    Engine::Vector3 Position;
    Engine::Quaternion Rotation;
    Engine::Vector3 Scale{1.0f, 1.0f, 1.0f};
    Engine::Ref<Engine::Transform> cachedTransform;
    // Position and Rotation are local values, and are applied as local values.
    bool Local = false;

    TransformValue() = default;
    explicit TransformValue(const Engine::Transform& trans, bool local = false);
    // World values of trans, live values from cachedTrans.
    TransformValue(const Engine::Transform& trans, Engine::Transform* cachedTrans);

    // trans moves from `from` towards `to` by t (clamped to [0, 1]); the rotation blends by
    // normalised lerp. Snapshots that both hold local values are applied in local space,
    // everything else in world space. The scale is always local.
    static void Lerp(const TransformValue& from, const TransformValue& to, Engine::Transform& trans, float t);
    static void LerpPosition(const TransformValue& from, const TransformValue& to, Engine::Transform& trans,
                             float t);
    static void LerpRotation(const TransformValue& from, const TransformValue& to, Engine::Transform& trans,
                             float t);
    // from's local values move from where they are towards to's stored values by t.
    static void LerpLocal(Engine::Transform& from, const TransformValue& to, float t);

    // Puts `transform` where the snapshot says (the live transform's world values when there
    // is one, else the stored values in the snapshot's own space).
    void SetTo(Engine::Transform& transform) const;

private:
    struct Target {
        Engine::Vector3 position;
        Engine::Quaternion rotation;
        Engine::Vector3 scale;
        bool local;
    };
    static Target TargetOf(const TransformValue& from, const TransformValue& to);
};

class TransformValueExternal {
public:
    // The snapshot's values as transform's local position, rotation and scale.
    static void SetLocal(Engine::Transform& transform, const TransformValue& tValue);
};

class TransformValueList : public ItemList<TransformValue> {};

} // namespace Vexo::Extensions
