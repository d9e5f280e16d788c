#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"

// An editor-time set-up hook; it does nothing at run time.
class IEditorSetup {
public:
    virtual ~IEditorSetup() = default;
    virtual void EditorSetup() = 0;
};

// The base of every component of the framework and the game: the engine's wake-up becomes
// the virtual hook VexoAwake (overrides call the base), and the own transform and scene object
// are looked up once and read through a flag ever after.
class BaseBehaviour : public Engine::Behaviour, public IEditorSetup {
public:
    virtual void VexoAwake() {}
    virtual void OnVisible() {}
    virtual void OnInvisible() {}
    void EditorSetup() override {}

    Engine::Transform& cachedTransform() {
        if (!m_isTransformCached) {
            m_cachedTransform = &GetTransform();
            m_isTransformCached = true;
        }
        return *m_cachedTransform;
    }
    Engine::SceneObject& cachedGameObject() {
        if (!m_isGameObjectCached) {
            m_cachedGameObject = &Owner();
            m_isGameObjectCached = true;
        }
        return *m_cachedGameObject;
    }

protected:
    BaseBehaviour() = default;
    // A clone looks its own transform and object up again.
    BaseBehaviour(const BaseBehaviour&) = default;

    void Awake() override { VexoAwake(); }

private:
    Engine::FreshOnCopy<bool> m_isTransformCached;
    Engine::FreshOnCopy<Engine::Transform*> m_cachedTransform;
    Engine::FreshOnCopy<bool> m_isGameObjectCached;
    Engine::FreshOnCopy<Engine::SceneObject*> m_cachedGameObject;
};
