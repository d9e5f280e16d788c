#pragma once

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"

#include <vector>

// Wakes singletons whose objects start inactive, so they register before anyone asks.
// Each of them wakes again when its own object is first activated.
class SingletonReferenceAssigner : public BaseBehaviour {
public:
    std::vector<Engine::Ref<BaseBehaviour>> InactiveSingletons;

    void VexoAwake() override;
    void EditorSetup() override {}

protected:
    void RemapReferences(const Engine::CloneMap& map) override;
};

// Hands the renderer's visibility changes of its object to another behaviour.
class VisibilityForwarder : public BaseBehaviour {
public:
    Engine::Ref<BaseBehaviour> Receiver;

protected:
    void OnEnterView() override;
    void OnLeaveView() override;
    void RemapReferences(const Engine::CloneMap& map) override;
};
