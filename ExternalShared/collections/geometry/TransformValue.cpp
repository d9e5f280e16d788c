/*
 * Captures a transform's pose and scale, then blends or applies them to another transform. The
 * blends first settle the end values and their space in one place, where a live transform takes
 * precedence over stored values, and then write through small helpers that pick the local or world
 * setter. The direct local forms skip that choice and use the stored numbers as they are.
 */
#include "ExternalShared/collections/geometry/TransformValue.h"

namespace Vexo::Extensions {

using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;

// The scale is the local one in both modes, and cachedTransform stays empty, so this snapshot does
// not follow anything.
TransformValue::TransformValue(const Transform& trans, bool local)
    : Position(local ? trans.LocalPosition() : trans.Position()),
      Rotation(local ? trans.LocalRotation() : trans.Rotation()), Scale(trans.LocalScale()), Local(local) {}

// The stored values come from `trans`, not from cachedTrans. They are the fallback once
// cachedTrans is gone, and Local keeps its default of false to match them.
TransformValue::TransformValue(const Transform& trans, Transform* cachedTrans)
    : Position(trans.Position()), Rotation(trans.Rotation()), Scale(trans.LocalScale()),
      cachedTransform(cachedTrans) {}

// Only `to` is followed live; a live transform in `from` is ignored and its stored values are the
// start. The live target is read on each call, so a moving target is tracked.
TransformValue::Target TransformValue::TargetOf(const TransformValue& from, const TransformValue& to) {
    if (const Transform* live = to.cachedTransform.Get())
        return {live->Position(), live->Rotation(), live->LocalScale(), false};
    // Mixing a local snapshot with a world one has no meaning in either space; world wins.
    return {to.Position, to.Rotation, to.Scale, from.Local && to.Local};
}

namespace {
// `local` must name the space the position was computed in, because no conversion happens here.
void PlacePosition(Transform& trans, const Vector3& position, bool local) {
    if (local) {
        trans.SetLocalPosition(position);
    } else {
        trans.SetPosition(position);
    }
}
void PlaceRotation(Transform& trans, const Quaternion& rotation, bool local) {
    if (local) {
        trans.SetLocalRotation(rotation);
    } else {
        trans.SetRotation(rotation);
    }
}
} // namespace

// The start is the stored `from`, not trans's present pose, so t is absolute: from x 0 to x 10, t
// = 0.25 gives 2.5 however often it is called.
void TransformValue::Lerp(const TransformValue& from, const TransformValue& to, Transform& trans, float t) {
    const Target target = TargetOf(from, to);
    PlacePosition(trans, Vector3::Lerp(from.Position, target.position, t), target.local);
    PlaceRotation(trans, Quaternion::Lerp(from.Rotation, target.rotation, t), target.local);
    trans.SetLocalScale(Vector3::Lerp(from.Scale, target.scale, t));
}

// Rotation and scale of trans are left alone.
void TransformValue::LerpPosition(const TransformValue& from, const TransformValue& to, Transform& trans,
                                  float t) {
    const Target target = TargetOf(from, to);
    PlacePosition(trans, Vector3::Lerp(from.Position, target.position, t), target.local);
}

void TransformValue::LerpRotation(const TransformValue& from, const TransformValue& to, Transform& trans,
                                  float t) {
    const Target target = TargetOf(from, to);
    PlaceRotation(trans, Quaternion::Lerp(from.Rotation, target.rotation, t), target.local);
}

// The start is the transform's present local pose, so repeated calls close in on the target: from
// 0 to 10 with t = 0.5 gives 5, then 7.5. Neither `Local` nor cachedTransform of `to` is
// consulted.
void TransformValue::LerpLocal(Transform& from, const TransformValue& to, float t) {
    from.SetLocalPosition(Vector3::Lerp(from.LocalPosition(), to.Position, t));
    from.SetLocalRotation(Quaternion::Lerp(from.LocalRotation(), to.Rotation, t));
    from.SetLocalScale(Vector3::Lerp(from.LocalScale(), to.Scale, t));
}

// While the live transform exists, the stored values and the Local flag are not used. Scale is
// copied local to local, so differing parent scales still give different world sizes.
void TransformValue::SetTo(Transform& transform) const {
    if (const Transform* live = cachedTransform.Get()) {
        transform.SetPose(live->Position(), live->Rotation());
        transform.SetLocalScale(live->LocalScale());
        return;
    }
    PlacePosition(transform, Position, Local);
    PlaceRotation(transform, Rotation, Local);
    transform.SetLocalScale(Scale);
}

// Writes the stored numbers as local values whatever the Local flag says, and does not look at
// cachedTransform.
void TransformValueExternal::SetLocal(Transform& transform, const TransformValue& tValue) {
    transform.SetLocalPosition(tValue.Position);
    transform.SetLocalRotation(tValue.Rotation);
    transform.SetLocalScale(tValue.Scale);
}

} // namespace Vexo::Extensions
