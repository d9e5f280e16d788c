/*
 * Gives the helper tests a common base with short ways to create root and child objects, plus
 * empty component types to search for. Thing also implements a plain interface, for look-ups by
 * something other than a component class.
 */
#pragma once

#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Layers.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/helpers/LayerHelper.h"
#include "ExternalShared/runtime/routines/RuntimeFixture.h"

#include <string>

namespace HelperTests {

// The virtual destructor makes the type polymorphic, so a component can be cast across to it at
// run time.
struct IThing {
    virtual ~IThing() = default;
};
struct Marker : Engine::Component {};
struct Other : Engine::Component {};
struct Thing : Engine::Component, IThing {};

// The runtime fixture; its host brings fresh layer names.
class HelperTest : public RuntimeTests::RuntimeTest {
protected:
    static Engine::SceneObject* Root(const std::string& name) { return Engine::SceneObject::Create(name); }
    static Engine::SceneObject* Child(const std::string& name, Engine::SceneObject* parent) {
        return Engine::SceneObject::Create(name, parent->GetTransform());
    }
};

} // namespace HelperTests
