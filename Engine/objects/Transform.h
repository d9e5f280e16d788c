#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Quaternion.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Component.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace Engine {

struct SceneRecord;

// Position, rotation and scale relative to the parent, and the place in the hierarchy.
// World values go through the whole parent chain (translate, rotate, scale at each level).
class Transform : public Component {
public:
    ~Transform() override;

    Transform* Parent() const { return parent_; }
    // Keeps the world placement when `keepWorld`, else the local values. Parenting under a
    // descendant, or between a template and a live object, is refused with a log error.
    // nullptr makes the object a root of its scene. Refused as well while this object or
    // `parent` is being destroyed.
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform& Root();

    std::size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const;
    // The direct child with that name, or nullptr.
    Transform* FindChild(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;
    // Index among the parent's children (or among the scene's roots).
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void MoveToFirst() { SetSiblingIndex(0); }
    void MoveToLast();

    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position) { localPosition_ = position; }
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation) { localRotation_ = rotation; }
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale) { localScale_ = scale; }

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    void SetPose(const Vector3& position, const Quaternion& rotation);
    // The product of the scales along the chain (exact without rotated non-uniform scale).
    Vector3 WorldScale() const;

    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);

    Vector3 ToWorldPoint(const Vector3& local) const;
    Vector3 ToLocalPoint(const Vector3& world) const;
    // Directions ignore scale; vectors do not.
    Vector3 ToWorldDirection(const Vector3& local) const;
    Vector3 ToLocalDirection(const Vector3& world) const;
    Vector3 ToWorldVector(const Vector3& local) const;
    Vector3 ToLocalVector(const Vector3& world) const;

    Vector3 Forward() const;
    Vector3 Up() const;
    Vector3 Right() const;

    // Turns so that forward points at `target` and up leans towards `worldUp`.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3{0.0f, 1.0f, 0.0f});
    void Translate(const Vector3& worldDelta);

protected:
    Transform() = default;
    // Copies the local values only; the clone gets its place in the hierarchy separately.
    Transform(const Transform&) = default;
    // Around a change of parent (interface objects tell their components).
    virtual void BeforeParentChange() {}
    virtual void AfterParentChange() {}

private:
    friend class SceneObject;
    friend class Host;
    friend class SceneLoader;
    friend class Cloner;

    // Recomputes active-in-hierarchy for this subtree.
    void RefreshActive(bool parentActive);
    // Detaches from the parent or from the scene's roots.
    void Detach();
    void SetSubtreeScene(SceneRecord* scene);

    Vector3 localPosition_{0.0f, 0.0f, 0.0f};
    Quaternion localRotation_{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    FreshOnCopy<Transform*> parent_;
    FreshOnCopy<std::vector<Transform*>> children_;
};

} // namespace Engine
