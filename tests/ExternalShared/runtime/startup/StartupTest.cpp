// The start-up scene: the debug-build switch of the log, the frame rate and the direct load
// of scene 1.

#include "Engine/core/Log.h"
#include "Engine/loop/Time.h"
#include "Engine/platform/Clipboard.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/FrameworkModule.h"
#include "ExternalShared/localisation/LanguageManager.h"
#include "ExternalShared/runtime/RuntimeTestSupport.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "ExternalShared/runtime/startup/ApplicationStateManager.h"
#include "ExternalShared/runtime/startup/FrameworkStartup.h"
#include "ExternalShared/runtime/startup/Global.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "ExternalShared/services/ad/AdMobProxy.h"
#include "ExternalShared/services/ad/ChartboostProxy.h"
#include "ExternalShared/services/rate/RateHelper.h"

#include <string_view>
#include <vector>

namespace {

using Managers::ApplicationStateManager;

class StartupTest : public RuntimeTests::FreshRuntimeTest {
protected:
    void TearDown() override {
        // The clipboard is global state of the engine; without the reset a copied text would reach
        // the next test.
        Engine::Clipboard::ResetForTests();
        FreshRuntimeTest::TearDown();
    }
};

TEST_F(StartupTest, SceneZeroFixesTheFrameRateAndLoadsSceneOneDirectly) {
    // A scene's index is its place in this table, so scene 1 is "Logo". "Loading" is listed to
    // show that it is passed over.
    Engine::Scenes::SetBuildTable({"Startup", "Logo", "Loading"});
    Engine::Scenes::Register("Startup", &ApplicationStateManager::BuildStartupScene);
    Engine::Scenes::Register("Logo", [] { Engine::SceneObject::Create("LogoMarker"); });
    // Has to come before booting, which is what runs the added methods.
    ApplicationStateManager::AddStartupMethods(*host);
    host->Boot();
    EXPECT_EQ(Engine::Scenes::Active().Name(), "Startup");

    host->Step(0.25f); // the manager starts and asks for scene 1
    EXPECT_EQ(Engine::Time::TargetFrameRate(), 60);
    host->Step(0.25f);
    EXPECT_EQ(Engine::Scenes::Active().Name(), "Logo");
    // A single loaded scene means that the new one replaced the start-up scene and was not added
    // beside it.
    EXPECT_EQ(Engine::Scenes::LoadedCount(), 1);
    EXPECT_FALSE(Engine::Scenes::ByName("Loading").IsValid());
    EXPECT_FALSE(Engine::Scenes::ByName("Startup").IsValid());
    // The manager lives on with the permanent objects (beside the routine host).
    std::vector<Engine::SceneObject*> kept;
    // Objects kept across loads live in a scene of their own, so the manager is looked for there
    // and not in the active scene.
    Engine::Scenes::KeptAcrossLoads().CollectRoots(kept);
    int managers = 0;
    for (Engine::SceneObject* object : kept)
        managers += object->GetComponent<ApplicationStateManager>() ? 1 : 0;
    // Exactly one: 0 would mean that it was lost with its scene, 2 that it was created twice.
    EXPECT_EQ(managers, 1);
}

TEST_F(StartupTest, DebugBuildFlagSwitchesTheEnginesLog) {
    // Switches on and off again, so a version of Init that could just turn the log one way would
    // fail in one of the rounds.
    for (const bool debug : {false, true, false}) {
        SCOPED_TRACE(debug);
        // With an argument this sets the flag, without one it reads it. The log does not follow
        // until Init has run.
        Global::IsDebugBuild(debug);
        ApplicationStateManager::Init();
        EXPECT_EQ(Engine::Log::Enabled(), debug);
    }
}

TEST_F(StartupTest, DevelopmentBuildCheckRunsBeforeTheFirstSceneAndInitSeesIt) {
    // Both values start as the opposite of what is expected, so neither check can pass unless
    // booting writes it.
    Global::IsDebugBuild(!DevelopmentBuildChecker::IsDevelopmentBuild());
    Engine::Log::SetEnabled(!DevelopmentBuildChecker::IsDevelopmentBuild());
    ApplicationStateManager::AddStartupMethods(*host);
    host->Boot();
    EXPECT_EQ(Global::IsDebugBuild(), DevelopmentBuildChecker::IsDevelopmentBuild());
    // Depends on the order: Init copies the flag into the log, so had it run before the check, the
    // log would have kept the opposite value.
    EXPECT_EQ(Engine::Log::Enabled(), DevelopmentBuildChecker::IsDevelopmentBuild());
#ifdef DEVELOPMENT_BUILD
    EXPECT_TRUE(Global::IsDebugBuild());
#endif
}

TEST_F(StartupTest, FrameworkStartupMethodsRunInTheirWavesInOrder) {
    using Engine::StartupWave;
    struct Expected {
        StartupWave wave;
        std::string_view name;
        void (*method)();
    };
    // The position in this table is part of the expectation. The build check stands alone in the
    // earlier wave, and the routine host leads the later one.
    const Expected expected[] = {
        {StartupWave::BeforeFirstScene, "DevelopmentBuildChecker.DevelopmentBuildCheck",
         &DevelopmentBuildChecker::DevelopmentBuildCheck},
        {StartupWave::AfterFirstScene, "CoroutineHandler.Initialize", &CoroutineHandler::Initialize},
        {StartupWave::AfterFirstScene, "GameManager.Init", &GameManager::Init},
        {StartupWave::AfterFirstScene, "LanguageManager.Init", &LanguageManager::Init},
        {StartupWave::AfterFirstScene, "StorageManager.Init", &StorageManager::Init},
        {StartupWave::AfterFirstScene, "ApplicationStateManager.Init", &ApplicationStateManager::Init},
        {StartupWave::AfterFirstScene, "RateHelper.Init", &RateHelper::Init},
        {StartupWave::AfterFirstScene, "AdMobProxy.Initialize", &Vexo::Ad::AdMobProxy::Initialize},
        {StartupWave::AfterFirstScene, "ChartboostProxy.InitializePlugin",
         &Vexo::Ad::ChartboostProxy::InitializePlugin},
    };
    const auto methods = Vexo::FrameworkStartupMethods();
    // Guards the loop below, which indexes the expected table by the length of the actual list.
    ASSERT_EQ(methods.size(), std::size(expected));
    for (std::size_t i = 0; i < methods.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(methods[i].wave, expected[i].wave);
        EXPECT_EQ(methods[i].name, expected[i].name);
        // Compares the function itself, so an entry with the right name but another method behind
        // it is caught.
        EXPECT_EQ(methods[i].method, expected[i].method);
    }
}

TEST_F(StartupTest, AMethodAddedAgainIsKeptOnceInItsPlace) {
    // Copied entry by entry, so the comparison is with the state before the additions and not with
    // a view of the live list.
    const std::vector<Vexo::FrameworkStartupMethod> before(Vexo::FrameworkStartupMethods().begin(),
                                                           Vexo::FrameworkStartupMethods().end());
    Vexo::RegisterFrameworkFolders();
    // The same name and method under a different place: the entry must neither be doubled nor move
    // there.
    Vexo::AddFrameworkStartupMethod(
        Vexo::FrameworkStartupPlace::Advertising,
        {Engine::StartupWave::AfterFirstScene, "GameManager.Init", &GameManager::Init});
    // The same name with a null method. The name decides what counts as the same entry, and the
    // method registered first stays.
    Vexo::AddFrameworkStartupMethod(Vexo::FrameworkStartupPlace::Routines,
                                    {Engine::StartupWave::AfterFirstScene, "GameManager.Init", nullptr});
    const auto after = Vexo::FrameworkStartupMethods();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(before[i].name);
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].method, before[i].method);
    }
}

TEST_F(StartupTest, BootingWithTheFrameworkMethodsMakesTheRoutineHostAndSwitchesTheLog) {
    // Set against the expected result, so the last check proves that booting switched the log.
    Engine::Log::SetEnabled(!DevelopmentBuildChecker::IsDevelopmentBuild());
    // Without this precondition, a handler left from earlier would make the check after booting
    // meaningless.
    ASSERT_FALSE(CoroutineHandler::Initialized());
    Vexo::AddFrameworkStartupMethods(*host);
    host->Boot();
    // Stops the test if there is no handler, because the next line dereferences the instance.
    ASSERT_TRUE(CoroutineHandler::Initialized());
    // The host of the routines must sit in the kept scene; in an ordinary one it would go with the
    // next scene load and take its routines along.
    EXPECT_EQ(CoroutineHandler::Instance()->Owner().GetScene(), Engine::Scenes::KeptAcrossLoads());
    EXPECT_EQ(Engine::Log::Enabled(), DevelopmentBuildChecker::IsDevelopmentBuild());
}

TEST_F(StartupTest, BuildTargetStartsAsAndroidAndClipboardGoesThroughTheEngine) {
    EXPECT_EQ(BuildTargetHelper::CurrentBuildTarget(), "android");
    // Compared as C strings, since comparing the pointers would test addresses and not the text.
    EXPECT_STREQ(BuildTargetHelper::GetGlobalBuildTarget(), "global");
    ClipboardHelper::clipBoard("copied");
    // Read through the engine first: this shows that the helper wrote to the engine's clipboard
    // and did not just remember the text itself.
    EXPECT_EQ(Engine::Clipboard::Get(), "copied");
    EXPECT_EQ(ClipboardHelper::clipBoard(), "copied");
}

} // namespace
