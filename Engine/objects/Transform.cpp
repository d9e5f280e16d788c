/*
 * Keeps the transform tree and converts between local and world space. Position, rotation and
 * scale are stored relative to the parent; world values are worked out on each call by recursing
 * up the parent chain, so nothing cached can go stale. SetParent ties the parts together: it
 * checks the move, relinks the node, carries the scene and the active flag down the subtree, then
 * lets the host wake or deactivate it.
 */
#include "Engine/objects/Transform.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/scenes/SceneRecord.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
Vector3 Divide(const Vector3& a, const Vector3& b) {
    // A zero scale has no inverse; keep zero there rather than produce infinities.
    return {b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f, b.z != 0.0f ? a.z / b.z : 0.0f};
}
} // namespace

Transform::~Transform() = default;

Transform& Transform::Root() {
    Transform* at = this;
    while (at->parent_ != nullptr) at = at->parent_;
    return *at;
}

Transform* Transform::GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

Transform* Transform::FindChild(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->Owner().Name() == name) return child;
    }
    return nullptr;
}

// The walk starts at this transform, so a transform counts as its own child; SetParent relies on
// that to refuse parenting an object to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at != nullptr; at = at->parent_) {
        if (at == &ancestor) return true;
    }
    return false;
}

// A root has no parent list, so its place comes from the scene's root list; with neither parent
// nor scene the answer is 0.
int Transform::SiblingIndex() const {
    if (parent_ != nullptr) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    const SceneRecord* scene = Owner().scene_;
    if (scene == nullptr) return 0;
    return scene->roots.IndexOf(&Owner());
}

namespace {
template <class T>
void MoveWithin(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    // Removing first makes the index count positions in the finished list: moving A to 1 in {A, B,
    // C} leaves {B, C}, then gives {B, A, C}. An index past the end is clamped to the end.
    list.erase(it);
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, item);
}
} // namespace

void Transform::SetSiblingIndex(int index) {
    if (parent_ != nullptr) {
        MoveWithin(parent_->children_, this, index);
    } else if (SceneRecord* scene = Owner().scene_) {
        scene->roots.MoveTo(&Owner(), index);
    }
}

// Far above a real child count, so it depends on the index being clamped to the end, as MoveWithin
// does.
void Transform::MoveToLast() { SetSiblingIndex(1 << 30); }

// Leaves the object's scene and active flag as they were; SetParent still reads the scene
// afterwards to list the object as a root.
void Transform::Detach() {
    if (parent_ != nullptr) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        parent_ = nullptr;
    } else if (SceneRecord* scene = Owner().scene_) {
        scene->roots.Remove(&Owner());
    }
}

// Updates flags without running any callback. Each object's own flag stays untouched, so a child
// switched off by itself remains inactive when its parent becomes active again.
void Transform::RefreshActive(bool parentActive) {
    SceneObject& object = Owner();
    object.activeInHierarchy_ = object.activeSelf_ && parentActive;
    for (Transform* child : children_) child->RefreshActive(object.activeInHierarchy_);
}

void Transform::SetSubtreeScene(SceneRecord* scene) {
    Owner().scene_ = scene;
    for (Transform* child : children_) child->SetSubtreeScene(scene);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    SceneObject& object = Owner();
    // A tree being torn down keeps its shape until it is gone: a child that left it would
    // live on after its own OnDestroy, and one hung under it would be freed unannounced.
    if (object.destroying_ || (parent != nullptr && parent->Owner().destroying_)) {
        Log::Error("an object being destroyed cannot change its parent, nor take new children", this);
        return;
    }
    if (parent != nullptr) {
        if (parent->IsChildOf(*this)) {
            Log::Error("an object cannot be parented under itself or its own descendant", this);
            return;
        }
        if (parent->Owner().IsTemplate() != object.IsTemplate()) {
            Log::Error("a template and a live object cannot be parented to each other", this);
            return;
        }
    }
    // Reached once every refusal is behind, so the two hooks run in pairs and just for moves that
    // go ahead.
    BeforeParentChange();
    // World values and the old active state must be read before Detach, because they depend on the
    // parent that is about to be cleared.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = WorldScale();
    const bool wasActive = object.activeInHierarchy_;

    Detach();
    if (parent != nullptr) {
        parent_ = parent;
        parent->children_.push_back(this);
        // Descendants hold their own scene pointer, so a move across scenes has to rewrite the
        // whole subtree.
        if (parent->Owner().scene_ != object.scene_) SetSubtreeScene(parent->Owner().scene_);
    } else if (object.scene_ != nullptr) {
        // The object keeps its scene when it loses its parent and goes to the end of that scene's
        // roots.
        object.scene_->roots.PushBack(&object);
    }

    if (keepWorld) {
        if (parent_ != nullptr) {
            // Inverts the new parent's placement. Under an unrotated parent at x = 10 with scale
            // 2, a child at world x = 14 with world scale 1 gets local x = 2 and local scale 0.5.
            localPosition_ = parent_->ToLocalPoint(worldPosition);
            localRotation_ = Quaternion::Inverse(parent_->Rotation()) * worldRotation;
            localScale_ = Divide(worldScale, parent_->WorldScale());
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }

    // The flags of the whole subtree are settled before the host runs callbacks, so those already
    // see the new state. A root counts as having an active parent.
    RefreshActive(parent_ == nullptr || parent_->Owner().activeInHierarchy_);
    if (object.activeInHierarchy_ != wasActive) {
        Host* host = Host::CurrentOrNull();
        if (host != nullptr && host->LifeCycleRuns(object)) {
            if (object.activeInHierarchy_) {
                host->WakeSubtree(object);
            } else {
                host->DeactivateSubtree(object);
            }
        }
    }
    AfterParentChange();
}

Vector3 Transform::Position() const { return parent_ ? parent_->ToWorldPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vector3& position) {
    localPosition_ = parent_ ? parent_->ToLocalPoint(position) : position;
}

Quaternion Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quaternion& rotation) {
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->Rotation()) * rotation : rotation;
}

void Transform::SetPose(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::WorldScale() const {
    return parent_ ? Vector3::Scale(parent_->WorldScale(), localScale_) : localScale_;
}

Vector3 Transform::LocalEulerAngles() const { return localRotation_.EulerAngles(); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) { localRotation_ = Quaternion::Euler(degrees); }
Vector3 Transform::EulerAngles() const { return Rotation().EulerAngles(); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

// Scale, then rotation, then translation, one level at a time. With scale 2, no rotation and
// position 10, local x = 2 becomes 14 in the parent's space, and the parent carries on from there.
Vector3 Transform::ToWorldPoint(const Vector3& local) const {
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->ToWorldPoint(inParent) : inParent;
}

// Undoes ToWorldPoint in reverse: the outermost ancestor first, and at each level translation,
// rotation, scale. An axis with zero scale comes back as 0, so the round trip loses that
// coordinate.
Vector3 Transform::ToLocalPoint(const Vector3& world) const {
    const Vector3 inParent = parent_ ? parent_->ToLocalPoint(world) : world;
    return Divide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::ToWorldDirection(const Vector3& local) const { return Rotation() * local; }

Vector3 Transform::ToLocalDirection(const Vector3& world) const {
    return Quaternion::Inverse(Rotation()) * world;
}

// The same chain as ToWorldPoint without the translation, so moving an object does not change the
// result.
Vector3 Transform::ToWorldVector(const Vector3& local) const {
    const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->ToWorldVector(inParent) : inParent;
}

Vector3 Transform::ToLocalVector(const Vector3& world) const {
    const Vector3 inParent = parent_ ? parent_->ToLocalVector(world) : world;
    return Divide(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

Vector3 Transform::Forward() const { return Rotation() * Vector3::Forward(); }
Vector3 Transform::Up() const { return Rotation() * Vector3::Up(); }
Vector3 Transform::Right() const { return Rotation() * Vector3::Right(); }

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 forward = target - Position();
    // Looking at one's own position has no direction: keep the rotation.
    if (forward.SqrMagnitude() == 0.0f) return;
    SetRotation(Quaternion::Facing(forward, worldUp));
}

void Transform::Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }

} // namespace Engine
