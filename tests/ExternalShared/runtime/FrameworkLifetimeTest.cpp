/*
 * Checks that what the framework keeps in static facades lasts as long as one host and no longer.
 * One half uses a small facade with both kinds of state, the kind stored per host and a plain
 * static cleared by a registered reset. The other fills several real facades under a first host,
 * ends it, and looks for leftovers under a second. The order of the steps is the point: each value
 * is set before its host ends and read after.
 */
#include "Engine/loop/Host.h"
#include "Engine/reflect/ModuleBuilder.h"
#include "Engine/reflect/Registry.h"
#include "ExternalShared/runtime/AssemblyTypeResolver.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "ExternalShared/services/ad/AdService.h"
#include "ExternalShared/services/ad/ChartboostProxy.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A facade of the kind the framework has: state through StateOf, and a static of its own that
// joins the resets.
struct Tally {
    // A plain static outlives the host by itself, so it depends on the reset that Keep registers.
    static inline int kept = 0;
    // Returns a reference to the int kept for the current host, so callers assign through it.
    static int& Held() { return FrameworkStatics::StateOf<Tally, int>(); }
    static void Keep(int value) {
        // A function's static is initialised once, so the reset is added on the first call only;
        // the comma expression supplies the true to store.
        static const bool registered = (FrameworkStatics::AddReset(&ResetForTests), true);
        (void)registered;
        kept = value;
    }
    static void ResetForTests() {
        kept = 0;
        Held() = 0;
    }
};

TEST(FrameworkLifetimeTest, WhatAGameSetGoesWithItsHost) {
    TestSupport::CapturedLog log;
    std::optional<Engine::Host> host;
    host.emplace();
    Tally::Held() = 5;
    Tally::Keep(7);
    EXPECT_EQ(Tally::Held(), 5);
    host.reset();
    EXPECT_EQ(Tally::kept, 0) << "the resets run as the host ends";

    host.emplace();
    EXPECT_EQ(Tally::Held(), 0) << "a new host has its own state";
    Tally::Held() = 3;
    host.reset();
    EXPECT_EQ(Tally::Held(), 0) << "without a host the process's state stands in";
}

TEST(FrameworkLifetimeTest, WithoutAHostTheStateLastsUntilTheResets) {
    Tally::Held() = 4;
    EXPECT_EQ(Tally::Held(), 4);
    // Run alone, this test never calls Keep, so Tally's own reset is not registered and the 4 must
    // be cleared by the framework's resets.
    FrameworkStatics::ResetForTests();
    EXPECT_EQ(Tally::Held(), 0);
}

struct ProbeRecord {
    int coins = 0;
};

class CountingReceiver : public CallbackManagement::ICallbackReceiver {
public:
    int calls = 0;
    void OnCallback(int, float) override { ++calls; }
};

// What the framework's facades keep for one game (a resolved type list, a scheduled job, a
// held storage entry, an ad network's pending show) is not there for the next.
TEST(FrameworkLifetimeTest, ASecondGameFindsNothingTheFrameworkKeptForTheFirst) {
    using CallbackManagement::CallbackManager;
    using Vexo::Ad::ChartboostProxy;
    TestSupport::CapturedLog log;
    Engine::Reflect::Registry::ResetForTests();
    // The receiver, the job and the counter stand outside the block so that they outlive the first
    // host and can be checked under the second.
    CountingReceiver receiver;
    CallbackManagement::JobCancellationToken job;
    int adAnswers = 0;
    {
        Engine::Host first;
        // Asking now fixes the first host's list while the registry is still empty, which the
        // look-up after the registration relies on.
        EXPECT_TRUE(AssemblyTypeResolver::Assemblies().empty());
        Engine::Reflect::Registry::RegisterModule(
            "LifetimeProbe", [](Engine::Reflect::ModuleBuilder& m) { m.Class<ProbeRecord>("ProbeRecord"); });
        EXPECT_TRUE(AssemblyTypeResolver::Assemblies().empty()) << "the list is built once per game";
        AssemblyTypeResolver::CoreAssembliesNames = {"LifetimeProbe"};

        job = CallbackManager::OnUpdatePersistent(&receiver, 1);
        first.Step(0.25f);
        EXPECT_EQ(receiver.calls, 1);

        StorageManager::Set(std::make_shared<ProbeRecord>(), false);
        EXPECT_TRUE(StorageManager::IsHeld(Engine::Reflect::TypeOf<ProbeRecord>()));
        EXPECT_TRUE(StorageManager::SaveTimeStamp());

        // Moved away from its default so that finding it true under the second host proves it was
        // put back.
        Vexo::Ad::AdService::Enabled = false;
        ChartboostProxy::InitializePlugin();
        // Both callbacks raise the same counter, so the final zero shows that neither one ran, not
        // even as the host ended.
        ChartboostProxy::ShowVideo([&adAnswers] { ++adAnswers; }, [&adAnswers] { ++adAnswers; });
        EXPECT_TRUE(ChartboostProxy::OnSuccess()) << "the show waits for its answer";
    }
    Engine::Host second;
    // The registry does not belong to a host, so the probe module is still registered; the new
    // list is built afresh and counts it.
    EXPECT_EQ(AssemblyTypeResolver::Assemblies().size(), 1u);
    EXPECT_NE(AssemblyTypeResolver::CoreAssembliesNames, std::vector<std::string>{"LifetimeProbe"});
    EXPECT_FALSE(job.IsRunning());
    // Two steps give a surviving job the chance to raise the count above 1.
    second.Step(0.25f);
    second.Step(0.25f);
    EXPECT_EQ(receiver.calls, 1) << "the first game's job ended with it";
    EXPECT_FALSE(StorageManager::IsHeld(Engine::Reflect::TypeOf<ProbeRecord>()));
    EXPECT_FALSE(StorageManager::SaveTimeStamp());
    EXPECT_TRUE(Vexo::Ad::AdService::Enabled);
    EXPECT_FALSE(ChartboostProxy::OnSuccess());
    EXPECT_FALSE(ChartboostProxy::OnFail());
    EXPECT_EQ(adAnswers, 0);
    Engine::Reflect::Registry::ResetForTests();
}

} // namespace
