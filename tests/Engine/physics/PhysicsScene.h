#pragma once

// A fresh host (and with it fresh physics worlds) per test, and one-line builders for small scenes.

#include "Engine/HostTestSupport.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/physics/Body2D.h"
#include "Engine/physics/BoxShape3D.h"
#include "Engine/physics/ContactListener2D.h"
#include "Engine/physics/PhysicsWorld2D.h"
#include "Engine/physics/PhysicsWorld3D.h"
#include "Engine/physics/Shapes2D.h"

#include <functional>
#include <string>
#include <vector>

namespace PhysicsTests {

class PhysicsScene : public HostTests::HostTest {
protected:
    // A new host: the worlds and everything in them start again.
    void RestartHost() {
        host.reset();
        host = std::make_unique<Engine::Host>();
    }

    // An object placed before its components wake, so they start where it stands.
    static Engine::SceneObject* Place(const std::string& name, Engine::Vector2 at, int layer = 0) {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->GetTransform().SetPosition(Engine::Vector3(at.x, at.y, 0.0f));
        object->SetLayer(layer);
        return object;
    }
    static Engine::BoxShape2D* Box(const std::string& name, Engine::Vector2 at, Engine::Vector2 size,
                                      int layer = 0, bool trigger = false) {
        auto* box = Place(name, at, layer)->AddComponent<Engine::BoxShape2D>();
        box->SetSize(size); // rebuilds the shape it made on waking
        box->SetTrigger(trigger);
        return box;
    }
    // A dynamic unit box.
    static Engine::Body2D* Crate(const std::string& name, Engine::Vector2 at, int layer = 0) {
        Engine::SceneObject* object = Place(name, at, layer);
        auto* body = object->AddComponent<Engine::Body2D>();
        object->AddComponent<Engine::BoxShape2D>();
        return body;
    }
    static void StepFor(int steps, float dt = 0.02f) {
        for (int i = 0; i < steps; ++i) {
            Engine::PhysicsWorld2D::Step(dt);
            Engine::PhysicsWorld2D::DeliverCallbacks();
        }
    }
};

// Writes each contact it hears of as "own>other" (triggers) or "own=>other" (collisions).
class ContactLog : public Engine::Behaviour, public Engine::ContactListener2D {
public:
    explicit ContactLog(std::vector<std::string>* lines) : lines_(lines) {}
    void TriggerEntered(Engine::Shape2D& own, Engine::Shape2D& other) override {
        lines_->push_back(own.Name() + ">" + other.Name());
        if (onContact) onContact();
    }
    void CollisionEntered(const Engine::Contact2D& contact) override {
        lines_->push_back(contact.collider->Name() + "=>" + contact.otherCollider->Name());
        last = contact;
        if (onContact) onContact();
    }

    Engine::Contact2D last;
    std::function<void()> onContact;

private:
    std::vector<std::string>* lines_;
};

} // namespace PhysicsTests
