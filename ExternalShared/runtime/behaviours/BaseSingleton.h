#pragma once

#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"

// A scene singleton that is never created on demand: the first to wake registers and every
// later one destroys its own object.
template <class T>
class BaseSingleton : public BaseBehaviour, public ISingleton {
public:
    static T* Instance() { return instance.Get(); }
    static bool HasInstance() { return instance.Get() != nullptr; }

    void VexoAwake() override {
        BaseBehaviour::VexoAwake();
        if (!HasInstance()) {
            instance = static_cast<T*>(this);
        } else if (instance.Id() != Id()) {
            Engine::Destroy(&cachedGameObject());
        }
    }
    void PreWarm() override { instance = static_cast<T*>(this); }

protected:
    BaseSingleton() = default;
    BaseSingleton(const BaseSingleton&) = default;

private:
    static inline Engine::Ref<T> instance;
};
