/*
 * Hands destruction to the current host and builds copies of object trees. Each Instantiate form
 * goes through one clone routine, which checks the source, copies it recursively, links the result
 * into a scene and only then lets the host wake it. A map from source to copy and a list of the
 * objects made are shared by these steps. A refused or failed copy is logged and gives nullptr.
 */
#include "Engine/objects/Lifetime.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Transform.h"
#include "Engine/scenes/SceneRecord.h"

#include <exception>
#include <memory>
#include <vector>

namespace Engine {

void Destroy(Object* object) {
    // Null and already dead objects are ignored, so a repeated call after destruction does
    // nothing.
    if (object == nullptr || !object->IsAlive()) return;
    Host::Current().QueueDestroy(*object);
}

void DestroyNow(Object* object) {
    if (object == nullptr || !object->IsAlive()) return;
    Host::Current().DestroyNow(*object);
}

// Builds the copy of a tree: objects and components first (copy constructors only), then the
// reference remapping, then placement and waking, so no callback ever sees a half-made copy.
class Cloner {
public:
    static SceneObject* Clone(const SceneObject& source, Transform* parent, bool keepWorld,
                              const Vector3* position, const Quaternion* rotation) {
        if (!source.IsAlive()) {
            Log::Error("cannot clone an object that was destroyed");
            return nullptr;
        }
        // The whole tree is checked before anything is allocated, since Copy calls clone_ on each
        // component without testing it.
        if (const Component* blocker = FindUncopyable(source)) {
            Log::Error("cannot clone \"" + source.Name() + "\": a component of \"" + blocker->Name() +
                           "\" has no copy constructor",
                       blocker);
            return nullptr;
        }
        Host& host = source.GetHost();
        CloneMap map;
        // Holds the copies with parents before their children. Remapping, registration and
        // clean-up after a failure all walk this list.
        std::vector<SceneObject*> made;
        SceneObject* root = nullptr;
        try {
            root = Copy(source, nullptr, map, made);
        } catch (const std::exception& error) {
            Log::Exception(error, &source);
            Discard(made);
            return nullptr;
        } catch (...) {
            Log::Exception("a copy constructor threw something that is not an exception", &source);
            Discard(made);
            return nullptr;
        }
        // Only the root gets the suffix; descendants keep their source names.
        root->name_ = source.Name() + kCloneSuffix;

        // Remapping waits until the map covers the whole tree, because a component may refer to an
        // object copied after it. An exception caught here is logged and the clone goes on with
        // the next component.
        for (SceneObject* object : made) {
            for (auto& component : object->components_) {
                try {
                    component->RemapReferences(map);
                } catch (const std::exception& error) {
                    Log::Exception(error, component.get());
                }
            }
        }

        SceneRecord* record = parent ? parent->Owner().scene_ : host.CreationTarget();
        Transform& transform = *root->transform_;
        const Transform& sourceTransform = *source.transform_;
        if (parent != nullptr) {
            // The parent link is set before any world placement, as the local values that yield a
            // world position depend on the parent. Without keepWorld the copied local values stay,
            // now relative to the new parent.
            transform.parent_ = parent;
            parent->children_.push_back(&transform);
            if (keepWorld) {
                transform.SetPosition(sourceTransform.Position());
                transform.SetRotation(sourceTransform.Rotation());
            }
        } else {
            record->roots.PushBack(root);
            // A root copy sits where the source sits in the world.
            transform.localPosition_ = sourceTransform.Position();
            transform.localRotation_ = sourceTransform.Rotation();
        }
        transform.SetSubtreeScene(record);
        // An explicit position or rotation comes last, so it overrides the placement chosen above.
        if (position != nullptr) transform.SetPosition(*position);
        if (rotation != nullptr) transform.SetRotation(*rotation);
        // A root copy has no parent to switch it off, so its own active flag decides.
        transform.RefreshActive(parent == nullptr || parent->Owner().activeInHierarchy_);

        // A copy hung under a tree being torn down goes with it, unwoken.
        const bool dying = parent != nullptr && parent->Owner().destroying_;
        if (dying) {
            for (SceneObject* object : made) object->destroying_ = true;
        }
        // Copies made into the templates record are neither registered nor woken.
        if (record->kind != SceneRecord::Kind::Templates) {
            // Every component of the copy is registered before the first one wakes, so a callback
            // that runs during waking meets a fully registered tree.
            for (SceneObject* object : made) {
                for (auto& component : object->components_) host.RegisterComponent(*component);
            }
            if (root->activeInHierarchy_ && !dying && record->LifeCycleRuns()) host.WakeSubtree(*root);
        }
        return root;
    }

    // Matches by position in the component list, which works because Copy keeps the order: the
    // component at index 2 of the source has its copy at index 2. The given object must therefore
    // be the copy of the source's own owner, not of another object in the tree.
    static Component* Counterpart(const Component& source, SceneObject* copy) {
        const SceneObject& owner = source.Owner();
        for (std::size_t i = 0; i < owner.components_.size(); ++i) {
            if (owner.components_[i].get() == &source) return copy->ComponentAt(i);
        }
        return nullptr;
    }

private:
    // Searches depth first and returns the first component without a clone function, or nullptr
    // when the whole subtree can be copied.
    static const Component* FindUncopyable(const SceneObject& object) {
        for (const auto& component : object.components_) {
            if (component->clone_ == nullptr) return component.get();
        }
        for (const Transform* child : object.transform_->children_) {
            if (const Component* blocker = FindUncopyable(child->Owner())) return blocker;
        }
        return nullptr;
    }

    static SceneObject* Copy(const SceneObject& source, Transform* parent, CloneMap& map,
                             std::vector<SceneObject*>& made) {
        auto* transform = static_cast<Transform*>(source.transform_->clone_(*source.transform_));
        auto* copy = new SceneObject(source.GetHost(), source.Name(), std::unique_ptr<Transform>(transform));
        // Listed before its components are copied, so that Discard also frees this object if one
        // of their copy constructors throws.
        made.push_back(copy);
        copy->layer_ = source.layer_;
        copy->activeSelf_ = source.activeSelf_;
        // The copy constructor of Component carries over only the enabled flag, so the clone
        // function is set by hand. Without it the copy itself could not be cloned.
        copy->transform_->clone_ = source.transform_->clone_;
        map.Add(&source, copy);
        map.Add(source.transform_, copy->transform_);
        // Starts at 1 because index 0 is the transform, which was copied above.
        for (std::size_t i = 1; i < source.components_.size(); ++i) {
            const Component& original = *source.components_[i];
            // Owned by the smart pointer until it is moved into the list, so an exception in
            // between does not leak it.
            std::unique_ptr<Component> duplicate(original.clone_(original));
            duplicate->owner_ = copy;
            duplicate->callbacks_ = original.callbacks_;
            duplicate->clone_ = original.clone_;
            map.Add(&original, duplicate.get());
            copy->components_.push_back(std::move(duplicate));
        }
        if (parent != nullptr) {
            copy->transform_->parent_ = parent;
            parent->children_.push_back(copy->transform_);
        }
        // Children are visited in order, so the copy keeps the sibling order of the source.
        for (const Transform* child : source.transform_->children_) {
            Copy(child->Owner(), copy->transform_, map, made);
        }
        return copy;
    }

    // A copy that failed half-way was never registered or woken: just free it.
    static void Discard(std::vector<SceneObject*>& made) {
        for (SceneObject* object : made) delete object;
        made.clear();
    }
};

SceneObject* Instantiate(const SceneObject& source) {
    return Cloner::Clone(source, nullptr, false, nullptr, nullptr);
}

SceneObject* Instantiate(const SceneObject& source, Transform* parent, bool keepWorld) {
    return Cloner::Clone(source, parent, keepWorld, nullptr, nullptr);
}

SceneObject* Instantiate(const SceneObject& source, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    return Cloner::Clone(source, parent, false, &position, &rotation);
}

Component* CloneCounterpart(const Component& source, SceneObject* cloneRoot) {
    return Cloner::Counterpart(source, cloneRoot);
}

} // namespace Engine
