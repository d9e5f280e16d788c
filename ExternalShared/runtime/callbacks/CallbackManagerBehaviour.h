#pragma once

#include "Engine/objects/Ref.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"

namespace CallbackManagement {

// The scene component that drives the scheduler's passes from the engine's frame: update,
// late update and each fixed step. Made on the scheduler's first use and kept across loads.
class CallbackManagerBehaviour : public BaseBehaviour {
public:
    // Plain members, forgotten as each game ends.
    static inline Engine::Ref<CallbackManagerBehaviour> s_Instance;
    static inline bool HasInstance = false;

    // Creates the "CallbackManager" object unless a live one exists (needs a host).
    static void Initialize();
    // Clears the instance and destroys its object at once.
    static void DestroyInstance();

protected:
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
};

} // namespace CallbackManagement
