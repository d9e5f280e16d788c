#pragma once

#include "support/CapturedLog.h"
#include "support/ProcessState.h"
#include "support/TempFolder.h"

// The game's real start-up on fresh engine and framework state: the launcher's modules, scenes
// and start-up methods on a new host, a temporary persistent data folder, a test loading panel
// in the "Loading" scene, a data singleton in the preload table and a held storage object.

#include "Engine/core/Log.h"
#include "Engine/input/Input.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Layers.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Engine/platform/Paths.h"
#include "Engine/reflect/ModuleBuilder.h"
#include "Engine/reflect/Registry.h"
#include "Engine/render/Camera.h"
#include "Engine/resources/Resources.h"
#include "Engine/routines/Routine.h"
#include "Engine/scenes/Scenes.h"
#include "Engine/services/ads/AdNetworks.h"
#include "Engine/services/social/LocalGameAccount.h"
#include "Engine/services/social/SocialPlatform.h"
#include "ExternalShared/runtime/AssemblyTypeResolver.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/loading/ILoadingGUI.h"
#include "ExternalShared/runtime/loading/LoadingHandler.h"
#include "ExternalShared/runtime/pools/management/ObjectPool.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/serialization/FileHelper.h"
#include "ExternalShared/serialization/PathHelper.h"
#include "ExternalShared/serialization/json/JsonMapper.h"
#include "ExternalShared/serialization/storage/StorageHooks.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "Scripts/app/AdManager.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/GameController.h"
#include "Scripts/app/GameState.h"
#include "Scripts/app/LoadingHandlerGenerated.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/player/PlayerController.h"
#include "Scripts/screens/menu/MainMenuController.h"
#include "Scripts/screens/menu/MapSelectorButtonBase.h"
#include "Scripts/services/CloudFeatures.h"
#include "Scripts/services/LoginFeatures.h"
#include "app/AutoPlayer.h"
#include "app/GameApp.h"
#include "support/BuiltContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace AppTests {

// Stands in for the game's loading panel: a short fade each way; once the fade-in covers the
// screen it empties the pools, as the game's panel does.
class TestLoadingPanel : public Engine::Behaviour, public ILoadingGUI {
public:
    static inline int initializeCount = 0;
    static inline int finishCount = 0;

    Engine::Routine Initialize() override {
        ++initializeCount;
        for (int i = 0; i < 2; ++i)
            co_await Engine::NextFrame{};
        PoolManagement::ObjectPool::ClearCache();
    }
    Engine::Routine OnFinish() override {
        ++finishCount;
        for (int i = 0; i < 2; ++i)
            co_await Engine::NextFrame{};
    }
    void OnProgressChanged(float, const std::string&) override {}
};

class TestDataSingleton : public IPreloadSingleton {
public:
    int preloads = 0;
    void Preload() override {}
    void AsyncPreload(Callback onfinish) override {
        ++preloads;
        onfinish();
    }
    std::string Name() override { return "test data"; }
};

class StoredRecord : public IOnSave {
public:
    static inline int saves = 0;
    int Score = 0;
    void OnSave() override { ++saves; }
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetProcessState();
        TestSupport::CaptureLog();
        TestLoadingPanel::initializeCount = 0;
        TestLoadingPanel::finishCount = 0;
        StoredRecord::saves = 0;

        folder_.emplace("app-test");
        Engine::Paths::SetPersistentDataPath(folder_->Path());

        Quabb::RegisterModules();
        Engine::Reflect::Registry::RegisterModule("AppTests", [](Engine::Reflect::ModuleBuilder& m) {
            m.Class<StoredRecord>("StoredRecord", "AppTests").Field("Score", &StoredRecord::Score);
        });

        host = std::make_unique<Engine::Host>();
        // No advert is ready unless a test scripts one.
        Engine::AdNetworks& ads = Engine::AdNetworks::Of(*host);
        ads.mobileAds.script.fill = false;
        ads.cachingAds.script.fill = false;
        ads.videoAds.script.fill = false;
        ads.videoAds.SetReady(false);
        Quabb::SetUpGame(*host);
        Engine::Scenes::Register(
            "Loading", [] { Engine::SceneObject::Create("LoadingGUI")->AddComponent<TestLoadingPanel>(); });
        // The logo stays, as it does while a login has not finished; tests drive the changes.
        Engine::Scenes::Register("Logo", [] {});
        // What the game's generated table hands over before the first scene.
        data = std::make_shared<TestDataSingleton>();
        host->AddStartup(Engine::StartupWave::BeforeFirstScene, [this] {
            LoadingHandler::SetScenes(
                std::vector<std::string>{"Startup", "Logo", "Loading", "Intro", "MainMenu", "GameScene"});
            LoadingHandler::SetIPreloadSingletons(LoadingHandler::PreloadTable{data});
        });
    }

    void TearDown() override {
        // The visit's game lets go of the test's panels while they still exist.
        if (Quabb::GameController* game = Quabb::AppController::CurrentGame()) game->Release();
        host.reset();
        TestSupport::ResetProcessState();
        folder_.reset();
    }

    // The game's own logo scene, loading panel and preload table, which bring in the content
    // bundle's pictures.
    void UseGameScenes() {
        Engine::Scenes::Register("Logo", Quabb::BuildLogoScene);
        Engine::Scenes::Register("Loading", Quabb::BuildLoadingScene);
        host->AddStartup(Engine::StartupWave::BeforeFirstScene, &Quabb::LoadingHandlerGenerated::Initialize);
    }

    // Boots and runs until scene 1 is the active scene.
    void BootToLogo() {
        host->Boot();
        for (int frame = 0; frame < 10 && Engine::Scenes::Active().Name() != "Logo"; ++frame)
            Step();
        ASSERT_EQ(Engine::Scenes::Active().Name(), "Logo");
    }

    void Step(int count = 1) {
        for (int i = 0; i < count; ++i)
            host->Step(frameTime);
    }

    // Frames until `done` holds; false when it still does not after `limit` frames.
    template <class Done> bool StepUntil(Done done, int limit = 20000) {
        for (int frame = 0; frame < limit; ++frame) {
            Step();
            if (done()) return true;
        }
        return false;
    }

    // Frames until `scene` is the active scene with no change running; false after `limit`.
    bool RunUntilScene(std::string_view scene, int limit = 400) {
        for (int frame = 0; frame < limit; ++frame) {
            Step();
            if (Engine::Scenes::Active().Name() == scene && !LoadingHandler::IsLoading()) return true;
        }
        return false;
    }
    // Into map `id` from the main menu, until the character has landed on the start.
    Quabb::PlayerController& Play(int id) {
        host->Boot();
        EXPECT_TRUE(RunUntilScene("MainMenu"));
        Quabb::AppController::LoadMap(id);
        EXPECT_TRUE(RunUntilScene("GameScene"));
        Quabb::PlayerController* player = Quabb::PlayerController::Instance();
        for (int frame = 0; frame < 400 && !player->isLanded(); ++frame)
            Step();
        return *player;
    }
    // A finger down and up on the main menu's button of map `id`, a few frames apart.
    void TouchMapButton(int id) {
        Quabb::MainMenuController* menu = Quabb::MainMenuController::Instance();
        ASSERT_NE(menu, nullptr);
        Quabb::MapSelectorButtonBase* button = menu->MapSelectButtons.at(static_cast<std::size_t>(id)).Get();
        const Engine::Vector3 at = menu->Cam.Get()->ScreenPointOf(button->GetTransform().Position());
        Engine::Input::QueueTouch(7, Engine::TouchPhase::Pressed, {at.x, at.y});
        Step(3);
        Engine::Input::QueueTouch(7, Engine::TouchPhase::Released, {at.x, at.y});
        Step();
    }
    // Frames until the change has ended; -1 when it has not within `limit` frames.
    int RunChange(int limit = 120) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (!LoadingHandler::IsLoading()) return frame;
        }
        return -1;
    }

    static std::shared_ptr<StoredRecord> HoldRecord() {
        auto record = std::make_shared<StoredRecord>();
        record->Score = 42;
        StorageManager::Set<StoredRecord>(record, false);
        return record;
    }

    static std::filesystem::path RecordFile() {
        return std::filesystem::path(Vexo::Helpers::PathHelper::Documents()) /
               StorageManager::GetFileName(Engine::Reflect::TypeOf<StoredRecord>());
    }

    static std::string ReadTextFile(const std::string& path) {
        return Vexo::Helpers::FileHelper::ReadAllText(path);
    }

    std::unique_ptr<Engine::Host> host;
    std::shared_ptr<TestDataSingleton> data;
    // The time of one frame; a long run that draws nothing a test looks at may take several
    // fixed steps a frame.
    float frameTime = Quabb::kFrameTime;

private:

    std::optional<TestSupport::TempFolder> folder_;
};

// A run through the game's own logo and loading panel, with the built content's pictures so
// that screenshots show the screens, and taps of a scripted finger on the interface.
class PlayedRunTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Engine::Paths::SetStreamingAssetsPath(TestSupport::BuiltContent().string());
        Engine::Scenes::Register("Logo", Quabb::BuildLogoScene);
        Engine::Scenes::Register("Loading", Quabb::BuildLoadingScene);
        host->AddStartup(Engine::StartupWave::BeforeFirstScene, &Quabb::LoadingHandlerGenerated::Initialize);
    }
    void TearDown() override {
        Quabb::AutoPlayer::Enabled = false;
        AppTest::TearDown();
    }
    // A finger down on the centre of `target` in one frame and up in the next.
    void Tap(const Engine::SceneObject& target) {
        Engine::Vector3 corners[4];
        target.GetRectangleTransform()->GetWorldCorners(corners);
        const Engine::Vector2 at{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
        Engine::Input::QueueTouch(kTapFinger, Engine::TouchPhase::Pressed, at);
        Step();
        Engine::Input::QueueTouch(kTapFinger, Engine::TouchPhase::Released, at);
        Step();
    }

private:
    static constexpr int kTapFinger = 5;
};

} // namespace AppTests
