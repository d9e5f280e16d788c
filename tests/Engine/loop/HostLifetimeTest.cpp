/*
 * Changes physics settings, a layer name, queued input and the local account under one host, ends
 * that host and checks that the next one shows none of it. Most of this is reached through static
 * calls, which is why a leftover would be easy to miss. The first host lives in an inner scope
 * because two cannot exist together.
 */
#include "Engine/input/Input.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/Layers.h"
#include "Engine/physics/PhysicsWorld2D.h"
#include "Engine/physics/PhysicsWorld3D.h"
#include "Engine/services/social/LocalGameAccount.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// What one game sets must not reach the next: everything a running game changes belongs to
// its host and ends with it.
TEST(HostLifetimeTest, ASecondHostStartsWithNothingTheFirstSet) {
    TestSupport::CapturedLog log;
    {
        Engine::Host first;
        Engine::PhysicsWorld2D::SetGravity({1.0f, 2.0f});
        Engine::PhysicsWorld3D::SetGravity({1.0f, 2.0f, 3.0f});
        Engine::PhysicsWorld2D::IgnoreLayerPair(3, 4);
        Engine::PhysicsWorld3D::IgnoreLayerPair(5, 6);
        Engine::Layers::SetName(9, "Probe");
        Engine::Input::QueueKeyDown(Engine::Key::Space);
        Engine::Input::QueuePointerDown();
        Engine::Input::QueueTouch(2, Engine::TouchPhase::Pressed, {5.0f, 5.0f});
        Engine::LocalGameAccount::Instance().Configure({"probe-id", "Probe", true, true});
        ASSERT_TRUE(Engine::Social::Activate(Engine::LocalGameAccount::kPlatformName));
        Engine::Social::Active().Authenticate(nullptr);
        first.Step(0.01f);
        // Shows that the sign-in really took effect; if it had not, the matching check on the
        // second host would pass for nothing.
        ASSERT_TRUE(Engine::Social::Active().Authenticated());
    }
    Engine::Host second;
    EXPECT_EQ(Engine::PhysicsWorld2D::Gravity().x, 0.0f);
    EXPECT_EQ(Engine::PhysicsWorld2D::Gravity().y, -9.81f);
    EXPECT_EQ(Engine::PhysicsWorld3D::Gravity().x, 0.0f);
    EXPECT_EQ(Engine::PhysicsWorld3D::Gravity().y, -9.81f);
    EXPECT_FALSE(Engine::PhysicsWorld2D::IgnoresLayerPair(3, 4));
    EXPECT_FALSE(Engine::PhysicsWorld3D::IgnoresLayerPair(5, 6));
    // An unknown name gives -1 and an unnamed layer an empty string, while the built-in name of
    // layer 0 is still there.
    EXPECT_EQ(Engine::Layers::NameToLayer("Probe"), -1);
    EXPECT_EQ(Engine::Layers::LayerToName(9), "");
    EXPECT_EQ(Engine::Layers::LayerToName(0), "Default");
    // Input is looked at after a step, so that events left in a queue would have had their chance
    // to show.
    second.Step(0.01f);
    EXPECT_FALSE(Engine::Input::KeyWentDown(Engine::Key::Space));
    EXPECT_FALSE(Engine::Input::PointerWentDown());
    EXPECT_EQ(Engine::Input::TouchCount(), 0);
    EXPECT_FALSE(Engine::Social::Active().Authenticated()) << "no account is chosen yet";
    EXPECT_NE(Engine::LocalGameAccount::Instance().Configured().id, "probe-id");
    EXPECT_FALSE(Engine::LocalGameAccount::Instance().Authenticated());
}

} // namespace
