#pragma once

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Layers.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/helpers/LayerHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace HelperTests {

struct IThing {
    virtual ~IThing() = default;
};
struct Marker : Engine::Component {};
struct Other : Engine::Component {};
struct Thing : Engine::Component, IThing {};

// A fresh host, a quiet log and fresh layer names for every test.
class HelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::ResetForTests();
        Engine::Log::SetStandardOutput(false);
        Engine::Log::SetCapture(true);
        Engine::Layers::ResetForTests();
        LayerHelper::ResetForTests();
        host = std::make_unique<Engine::Host>();
    }
    void TearDown() override {
        host.reset();
        LayerHelper::ResetForTests();
        Engine::Layers::ResetForTests();
        Engine::Log::ResetForTests();
    }

    static Engine::SceneObject* Root(const std::string& name) { return Engine::SceneObject::Create(name); }
    static Engine::SceneObject* Child(const std::string& name, Engine::SceneObject* parent) {
        return Engine::SceneObject::Create(name, parent->GetTransform());
    }

    std::unique_ptr<Engine::Host> host;
};

} // namespace HelperTests
