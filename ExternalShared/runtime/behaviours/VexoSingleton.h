#pragma once

#include "Engine/objects/Find.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/Templates.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/behaviours/Attributes.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class ISingleton {
public:
    virtual ~ISingleton() = default;
    virtual void PreWarm() = 0;
};

class VexoSingletonBehaviour : public VexoBehaviour {
public:
    virtual void OnSingletonInitComplete() {}

protected:
    VexoSingletonBehaviour() = default;
    VexoSingletonBehaviour(const VexoSingletonBehaviour&) = default;
};

// A scene singleton of class T, found in the loaded scenes, instantiated from a template or
// created on first access as T's `SingletonAttribute` says. T declares its simple class name
// as `static constexpr std::string_view TypeName` (the default object and template name).
// The last instance to wake registers; destroying the registered instance clears the
// registration and the next access searches again.
template <class T>
class VexoSingleton : public VexoSingletonBehaviour, public ISingleton {
public:
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{};

    // Set in the scene or template: the object deactivates itself when it starts.
    bool InactiveOnStart = false;

    static inline bool Disposed = false;

    // The registered instance, else found, loaded or created; nullptr only with DontCreateNew.
    // With LoadFromPrefab a missing template, or one without a T, throws std::runtime_error
    // and registers nothing.
    static T* Instance();
    static bool Initialized() { return instance.Get() != nullptr; }
    static void Init() {
        if (!Initialized()) Instance();
    }
    static T* InitEditor() { return Instance(); }
    // Sets the instance's object active or inactive; Disposed = !active.
    static void SetActive(bool active) {
        if (T* live = Instance()) live->cachedGameObject().SetActive(active);
        Disposed = !active;
    }

    void VexoAwake() override {
        VexoSingletonBehaviour::VexoAwake();
        Register();
        instance->OnSingletonInitComplete();
    }
    // Registers again without OnSingletonInitComplete.
    void PreWarm() override { Register(); }

protected:
    VexoSingleton() = default;
    VexoSingleton(const VexoSingleton&) = default;

    void Start() override {
        // Acts on this component's own object (not on whichever instance is registered).
        if (!InactiveOnStart) return;
        cachedGameObject().SetActive(false);
        if (IsRegistered()) Disposed = true;
    }
    void OnApplicationQuit() override { Disposed = true; }
    void OnApplicationPause(bool paused) override { Disposed = paused; }
    void OnDestroy() override {
        // A duplicate going away leaves the registered instance alone.
        if (!IsRegistered() && instance.Get() != nullptr) return;
        instance.Reset();
        Disposed = true;
    }

private:
    static inline Engine::Ref<T> instance;

    static void ResetStatics() {
        instance.Reset();
        Disposed = false;
    }
    static void Touch() {
        static const bool registered = (FrameworkStatics::AddReset(&ResetStatics), true);
        (void)registered;
    }
    void Register() {
        Touch();
        instance = static_cast<T*>(this);
    }
    bool IsRegistered() const { return instance.Id() != 0 && instance.Id() == Id(); }
};

template <class T>
T* VexoSingleton<T>::Instance() {
    static_assert(requires { T::TypeName; }, "a singleton class declares static constexpr std::string_view TypeName");
    Touch();
    if (T* live = instance.Get()) return live;

    constexpr Vexo::Attributes::VexoSingletonAttribute attribute = T::SingletonAttribute;
    T* found = nullptr;
    std::vector<T*> existing = Engine::FindComponents<T>();
    if (!existing.empty()) {
        found = existing.front();
        for (std::size_t i = 1; i < existing.size(); ++i) Engine::Destroy(&existing[i]->Owner());
    } else if (attribute.LoadFromPrefab) {
        const std::string_view name = attribute.PrefabName.empty() ? std::string_view(T::TypeName) : attribute.PrefabName;
        Engine::SceneObject* source = Engine::Templates::Find(name);
        if (source == nullptr) throw std::runtime_error("singleton template not found: " + std::string(name));
        Engine::SceneObject* copy = Engine::Instantiate(*source);
        found = copy ? copy->GetComponent<T>() : nullptr;
        if (found == nullptr) {
            Engine::DestroyNow(copy);
            throw std::runtime_error("singleton template has no " + std::string(T::TypeName) + ": " + std::string(name));
        }
    } else if (attribute.DontCreateNew) {
        return nullptr;
    } else {
        Engine::SceneObject* object = Engine::SceneObject::Create(std::string(T::TypeName));
        found = object->AddComponent<T>();
    }
    instance = found;
    if (attribute.DontDestroyOnLoad) Engine::Scenes::KeepAcrossLoads(found->Owner());
    return found;
}
