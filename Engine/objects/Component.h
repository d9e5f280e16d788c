#pragma once

#include "Engine/objects/Object.h"
#include "Engine/objects/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class Host;
class SceneObject;
class Transform;
class CloneMap;
class Routine;
class RoutineHandle;
class Component;

// A runtime type test, for look-ups whose type is only known at run time.
using ComponentTest = bool (*)(const Component&);

template <class T> bool IsComponentOf(const Component& component);

// The per-frame callbacks a class overrides, found at compile time so the frame loop only
// calls components that have something to do.
enum CallbackBits : uint32_t {
    kCallsFixedUpdate = 1u << 0,
    kCallsUpdate = 1u << 1,
    kCallsLateUpdate = 1u << 2,
    kCallsApplicationPause = 1u << 3,
    kCallsApplicationQuit = 1u << 4,
};

// Something attached to a scene object. Life cycle, in order: Awake (once, when the object is
// first active in the hierarchy), OnEnable, Start (once, before the first per-frame call),
// FixedUpdate / Update / LateUpdate each frame while enabled and active, OnDisable, and
// OnDestroy (only for components that woke). Overrides may be public or protected.
class Component : public Object {
public:
    ~Component() override;

    // The scene object it is attached to.
    SceneObject& Owner() const { return *owner_; }
    // The host its scene object lives in.
    Host& GetHost() const;
    Transform& GetTransform() const;
    const std::string& Name() const override;

    // True for a component that has woken, is enabled and whose object is active.
    bool IsActiveAndEnabled() const { return enabledState_; }
    bool HasAwoken() const { return awake_; }
    bool HasStarted() const { return started_; }

    // Look-ups on the owner (see SceneObject).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Routines hosted by this component: they stop when it is destroyed or its object is
    // deactivated (not when a behaviour is merely disabled).
    RoutineHandle StartRoutine(Routine body);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls a method of this component by name (through NamedMethods) after `delay` seconds
    // of scaled time, once or then every `interval` seconds. The calls go on while the
    // component is disabled or its object inactive, and end when it is destroyed.
    void CallLater(std::string_view method, float delay);
    void CallRepeating(std::string_view method, float delay, float interval);
    // An empty name cancels every pending call of this component.
    void CancelCalls(std::string_view method = {});
    bool IsCallPending(std::string_view method = {}) const;

    // After a clone is made, each copied component can point its references into the
    // copied tree; references to objects outside that tree stay as they are.
    virtual void RemapReferences(const CloneMap& map);

    // The per-frame callbacks T overrides (a base that overrides counts too).
    template <class T> static uint32_t CallbackMaskOf();

protected:
    Component();
    // A copy is a new, unattached component with the source's field values and enabled flag.
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnEnterView() {}
    virtual void OnLeaveView() {}

    bool enabled_ = true;

private:
    friend class Host;
    friend class SceneLoader;
    friend class Cloner;
    friend class SceneObject;
    friend class Behaviour;
    friend class ComponentCalls;

    using CloneFunction = Component* (*)(const Component&);

    SceneObject* owner_ = nullptr;
    CloneFunction clone_ = nullptr;
    uint32_t callbacks_ = 0;
    bool awake_ = false;
    bool enabledState_ = false; // OnEnable delivered and OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool destroying_ = false;
    int32_t listSlot_[4] = {-1, -1, -1, -1}; // fixed update, update, late update, all
};

template <class T> bool IsComponentOf(const Component& component) {
    return dynamic_cast<const T*>(&component) != nullptr;
}

template <class T> uint32_t Component::CallbackMaskOf() {
    // `&T::F` has the type `R (Component::*)(...)` exactly when no class below Component
    // declares F; an override that is not reachable from here counts as an override.
    uint32_t mask = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
        mask |= kCallsFixedUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
        mask |= kCallsUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
        mask |= kCallsLateUpdate;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>;
                  })
        mask |= kCallsApplicationPause;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>;
                  })
        mask |= kCallsApplicationQuit;
    return mask;
}

} // namespace Engine

// The look-up templates need the scene object; it includes this header first.
#include "Engine/objects/SceneObject.h"
