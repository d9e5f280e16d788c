#pragma once

#include "Engine/objects/Behaviour.h"

namespace Engine {

class SceneObject;

// Alpha, interactivity and raycast blocking for a subtree. Groups multiply down the tree
// until one that ignores its parents; every change tells the subtree's watchers.
class InterfaceGroup : public Behaviour {
public:
    InterfaceGroup() = default;
    InterfaceGroup(const InterfaceGroup&) = default;

    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value);
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value);
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value);

    // What the enabled groups on `object` and above allow, up to one that ignores its parents.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Of(const SceneObject& object);

protected:
    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }

private:
    void Changed();

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace Engine
