/*
 * Creates scene objects, attaches components, switches objects on and off and searches for
 * components. An object owns its components, and the constructor puts the transform in first.
 * Create and Attach keep one order: link the new item to its owner and scene, register it with the
 * host, then wake it if the life cycle runs. Objects in a Templates record stop before
 * registration, so they never wake here. Subtree searches all go through VisitSubtree.
 */
#include "Engine/objects/SceneObject.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/Transform.h"
#include "Engine/scenes/Scene.h"
#include "Engine/scenes/SceneLoader.h"
#include "Engine/scenes/SceneRecord.h"

#include <string>

namespace Engine {

template <class T>
std::unique_ptr<Transform> SceneObject::NewTransform() {
    // A plain new, because make_unique could not reach RectangleTransform's protected constructor,
    // while this class is its friend.
    std::unique_ptr<Transform> transform(new T());
    // Remembers T, so a transform held by its base type is still copied as its real type.
    transform->clone_ = [](const Component& source) -> Component* { return new T(static_cast<const T&>(source)); };
    return transform;
}

SceneObject::SceneObject(Host& host, std::string name, TransformKind kind)
    : SceneObject(host, std::move(name),
                  kind == TransformKind::Rect ? NewTransform<RectangleTransform>()
                                              : NewTransform<Transform>()) {}

SceneObject::SceneObject(Host& host, std::string name, std::unique_ptr<Transform> transform)
    : Object(std::move(name)), host_(&host) {
    // Taken before the move below empties the pointer; components_ is the owner and transform_
    // only points into it.
    transform_ = transform.get();
    transform->owner_ = this;
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, TransformKind kind) {
    Host& host = Host::Current();
    SceneRecord* record = host.CreationTarget();
    SceneObject* object = new SceneObject(host, std::move(name), kind);
    // Scene and root list are set before the wake, so code that runs on waking finds the object in
    // place.
    object->scene_ = record;
    record->roots.PushBack(object);
    if (record->kind != SceneRecord::Kind::Templates) {
        host.RegisterComponent(*object->transform_);
        if (record->LifeCycleRuns()) host.WakeSubtree(*object);
    }
    return object;
}

// Host and scene come from the parent rather than from the current creation target, so a child
// lands in its parent's scene.
SceneObject* SceneObject::Create(std::string name, Transform& parent, TransformKind kind) {
    SceneObject& parentObject = parent.Owner();
    Host& host = parentObject.GetHost();
    SceneObject* object = new SceneObject(host, std::move(name), kind);
    object->scene_ = parentObject.scene_;
    object->transform_->parent_ = &parent;
    parent.children_.push_back(object->transform_);
    // Needed by the wake test below: under an inactive parent the child is registered but stays
    // asleep.
    object->activeInHierarchy_ = parentObject.activeInHierarchy_;
    // Under a tree being torn down the child goes with it; it must never wake, or what it
    // starts would outlive it.
    object->destroying_ = parentObject.destroying_;
    if (object->scene_->kind != SceneRecord::Kind::Templates) {
        host.RegisterComponent(*object->transform_);
        if (object->activeInHierarchy_ && !object->destroying_ && object->scene_->LifeCycleRuns())
            host.WakeSubtree(*object);
    }
    return object;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("a layer must lie in 0..31, not " + std::to_string(layer), this);
        // The old layer stays in force.
        return;
    }
    layer_ = layer;
}

// The object's own flag and its state in the tree are separate. Switching on a child of an
// inactive parent changes only activeSelf_, and nothing wakes until the parent is active too.
void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* parent = transform_->Parent();
    const bool parentActive = parent == nullptr || parent->Owner().ActiveInTree();
    const bool now = active && parentActive;
    if (now == activeInHierarchy_) return;
    // Comes before the host is looked up, so the flags are refreshed even when no host runs or the
    // life cycle is off.
    transform_->RefreshActive(parentActive);
    Host* host = Host::CurrentOrNull();
    if (host == nullptr || !host->LifeCycleRuns(*this)) return;
    if (now) {
        host->WakeSubtree(*this);
    } else {
        host->DeactivateSubtree(*this);
    }
}

RectangleTransform* SceneObject::GetRectangleTransform() const { return dynamic_cast<RectangleTransform*>(transform_); }

// Answers a default Scene when no host runs, the object has no scene record, or it is a template.
Scene SceneObject::GetScene() const {
    Host* host = Host::CurrentOrNull();
    if (host == nullptr || scene_ == nullptr || scene_->kind == SceneRecord::Kind::Templates) return Scene();
    return host->Scenes().HandleOf(*scene_);
}

bool SceneObject::IsTemplate() const { return scene_ != nullptr && scene_->kind == SceneRecord::Kind::Templates; }

Component* SceneObject::ComponentAt(std::size_t index) const {
    return index < components_.size() ? components_[index].get() : nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component, uint32_t callbacks, Component::CloneFunction clone) {
    // Kept because the move into components_ empties the smart pointer; the fields are filled in
    // before the component can wake.
    Component* raw = component.get();
    raw->owner_ = this;
    raw->callbacks_ = callbacks;
    raw->clone_ = clone;
    components_.push_back(std::move(component));
    if (scene_ == nullptr || scene_->kind == SceneRecord::Kind::Templates) return;
    Host& host = GetHost();
    host.RegisterComponent(*raw);
    // On an inactive object the component is only registered.
    if (activeInHierarchy_ && scene_->LifeCycleRuns()) host.WakeComponent(*raw);
}

// Answers the first match in attach order, so the transform is tested before anything else.
Component* SceneObject::GetComponent(ComponentTest test) const {
    for (const auto& component : components_) {
        if (Usable(*component) && test(*component)) return component.get();
    }
    return nullptr;
}

Component* SceneObject::GetComponentInChildren(ComponentTest test, bool includeInactive) const {
    detail::TestSearch search{test};
    VisitSubtree(includeInactive, &detail::TestSearch::First, &search);
    return search.found;
}

void SceneObject::GetComponentsInChildren(ComponentTest test, bool includeInactive,
                                          std::vector<Component*>& out) const {
    // A reused vector thus holds no results of an earlier search.
    out.clear();
    detail::TestSearch search{test, nullptr, &out};
    VisitSubtree(includeInactive, &detail::TestSearch::All, &search);
}

Component* SceneObject::GetComponentInParent(ComponentTest test, bool includeInactive) const {
    for (const Transform* at = transform_; at != nullptr; at = at->Parent()) {
        const SceneObject& object = at->Owner();
        // Goes on instead of stopping: an inactive object can still have active ancestors. The
        // climb starts at this object itself.
        if (!includeInactive && !object.activeInHierarchy_) continue;
        if (Component* found = object.GetComponent(test)) return found;
    }
    return nullptr;
}

// Walks depth first, an object's own components before its children. A visit that answers true
// ends the entire walk, and that true is passed up through each level.
bool SceneObject::VisitSubtree(bool includeInactive, bool (*visit)(Component&, void*), void* context) const {
    // Being marked for destruction is not enough to be skipped: until the object is really gone it
    // can still be searched.
    if (destroying_ && !IsAlive()) return false;
    if (!includeInactive && !activeInHierarchy_) return false;
    // Index loops: a visit may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // Refers to the component, not to its slot in the vector, so it stays valid if the visit
        // makes components_ grow.
        Component& component = *components_[i];
        if (Usable(component) && visit(component, context)) return true;
    }
    for (std::size_t i = 0; i < transform_->ChildCount(); ++i) {
        if (transform_->GetChild(i)->Owner().VisitSubtree(includeInactive, visit, context)) return true;
    }
    return false;
}

} // namespace Engine
