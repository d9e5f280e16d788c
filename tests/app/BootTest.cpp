// The launcher's start-up on a fresh host: the two start-up waves around scene 0, the direct
// load of the logo scene and the log switch.

#include "AppFixture.h"

#include "Engine/loop/Time.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "ExternalShared/runtime/startup/ApplicationStateManager.h"
#include "ExternalShared/runtime/startup/Global.h"

namespace AppTests {

namespace {

int KeptManagers() {
    std::vector<Engine::SceneObject*> kept;
    Engine::Scenes::KeptAcrossLoads().CollectRoots(kept);
    int managers = 0;
    for (Engine::SceneObject* object : kept)
        managers += object->GetComponent<Managers::ApplicationStateManager>() ? 1 : 0;
    return managers;
}

Engine::SceneObject* KeptObjectNamed(std::string_view name) {
    std::vector<Engine::SceneObject*> kept;
    Engine::Scenes::KeptAcrossLoads().CollectRoots(kept);
    for (Engine::SceneObject* object : kept)
        if (object->Name() == name) return object;
    return nullptr;
}

class IdleReceiver : public CallbackManagement::ICallbackReceiver {
public:
    void OnCallback(int, float) override {}
};

} // namespace

// What each wave has seen by the time its last method runs, and what scene 0 does next. The
// flags start opposite to the build so that a missing wave shows.
TEST_F(AppTest, BootRunsBothWavesAroundSceneZeroWhichLoadsTheLogoDirectly) {
    const bool development = DevelopmentBuildChecker::IsDevelopmentBuild();
    Global::IsDebugBuild(!development);
    Engine::Log::SetEnabled(!development);

    struct Seen {
        bool ran = false;
        int loadedScenes = -1;
        std::string activeScene;
        bool debugFlag = false;
        bool logEnabled = false;
        bool routineHost = false;
        bool hasPreloadTable = false;
    };
    Seen before, after;
    auto look = [](Seen& seen) {
        seen.ran = true;
        seen.loadedScenes = Engine::Scenes::LoadedCount();
        seen.activeScene = Engine::Scenes::Active().IsValid() ? Engine::Scenes::Active().Name() : "";
        seen.debugFlag = Global::IsDebugBuild();
        seen.logEnabled = Engine::Log::Enabled();
        seen.routineHost = CoroutineHandler::Initialized();
        seen.hasPreloadTable = LoadingHandler::IPreloadSingletons().has_value();
    };
    host->AddStartup(Engine::StartupWave::BeforeFirstScene, [&] { look(before); });
    host->AddStartup(Engine::StartupWave::AfterFirstScene, [&] { look(after); });

    host->Boot();

    ASSERT_TRUE(before.ran);
    EXPECT_EQ(before.loadedScenes, 0);
    EXPECT_EQ(before.debugFlag, development) << "the development-build check runs before the first scene";
    EXPECT_EQ(before.logEnabled, !development) << "the log is switched only after the first scene";
    EXPECT_FALSE(before.routineHost);
    EXPECT_TRUE(before.hasPreloadTable);

    ASSERT_TRUE(after.ran);
    EXPECT_EQ(after.activeScene, "Startup");
    EXPECT_TRUE(after.routineHost);
    EXPECT_EQ(after.logEnabled, development);
    EXPECT_EQ(CoroutineHandler::Instance()->Owner().GetScene(), Engine::Scenes::KeptAcrossLoads());

    // Scene 0 stays up until its manager starts on the first frame.
    EXPECT_EQ(Engine::Scenes::Active().Name(), "Startup");
    Step();
    EXPECT_EQ(Engine::Time::TargetFrameRate(), Managers::ApplicationStateManager::TargetFrameRate);
    Step();
    EXPECT_EQ(Engine::Scenes::Active().Name(), "Logo");
    EXPECT_EQ(Engine::Scenes::LoadedCount(), 1);
    EXPECT_FALSE(Engine::Scenes::ByName("Startup").IsValid());
    EXPECT_FALSE(Engine::Scenes::ByName("Loading").IsValid()) << "scene 1 is loaded without the overlay";
    EXPECT_FALSE(LoadingHandler::IsLoading());
    EXPECT_EQ(data->preloads, 0);
    EXPECT_EQ(KeptManagers(), 1);
    EXPECT_EQ(Engine::Time::TargetFrameRate(), 60);
}

// The manager of scene 0, the routine host and the scheduler's host object (made on the
// scheduler's first use, here inside the logo scene) are kept across every later load, and
// nothing makes a second of any of them.
TEST_F(AppTest, FrameworkHostsOutliveALevelChange) {
    BootToLogo();
    // The back-key checker's every-frame job is the scheduler's first use, at start-up.
    EXPECT_NE(KeptObjectNamed("CallbackManager"), nullptr);
    IdleReceiver receiver;
    CallbackManagement::CallbackManager::CallOncePersistent(&receiver, 0);
    Engine::Ref<Engine::SceneObject> scheduler = KeptObjectNamed("CallbackManager");
    ASSERT_NE(scheduler.Get(), nullptr);
    Engine::Ref<Engine::SceneObject> routines = &CoroutineHandler::Instance()->Owner();

    GameManager::LoadLevel(4);
    ASSERT_NE(RunChange(), -1);
    Step(3);

    EXPECT_EQ(Engine::Scenes::Active().Name(), "MainMenu");
    EXPECT_EQ(KeptManagers(), 1);
    EXPECT_EQ(Engine::Time::TargetFrameRate(), 60);
    EXPECT_EQ(KeptObjectNamed("CallbackManager"), scheduler.Get());
    EXPECT_EQ(&CoroutineHandler::Instance()->Owner(), routines.Get());
}

} // namespace AppTests
