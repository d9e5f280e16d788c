// The game's own start-up on the launcher: the application controller and the scene table
// before the first scene, the logo going on to the main menu, a story map loaded into the game
// scene, and the record saved when the application is sent away during play.

#include "AppFixture.h"

#include "Engine/services/console/DebugConsole.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/services/social/GameCenterProxy.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/FrameRateManager.h"
#include "Scripts/app/LoadingHandlerGenerated.h"
#include "Scripts/app/Logo.h"
#include "Scripts/app/LogoScene.h"
#include "Scripts/data/MapManifest.h"
#include "Scripts/data/QuabbData.h"
#include "Scripts/services/LoginFeatures.h"
#include "Scripts/services/LogoWaitFlags.h"

namespace AppTests {

namespace {

using Quabb::AppController;
using Quabb::EventQueue;
using Quabb::MapController;

// Hears the scene changes the hub announces.
class SceneJournal : public Quabb::IBeforeSceneChangeListener,
                     public Quabb::IAfterSceneChangeListener,
                     public Quabb::ISceneLoadFinishedListener {
public:
    // One list for all three interfaces, so that the order between the different events can be
    // compared and not just the number of each.
    std::vector<std::string> seen;
    void OnBeforeSceneChange(int index) override { seen.push_back("before " + std::to_string(index)); }
    void OnAfterSceneChange(int index) override { seen.push_back("after " + std::to_string(index)); }
    void OnSceneLoadFinished() override { seen.push_back("finished"); }
};

class GameStartupTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        UseGameScenes();
    }

    // Frames until `scene` is active with no change running; -1 when not within the limit.
    int RunUntil(std::string_view scene, int limit = 300) {
        // Counting from 1 makes the result the number of steps taken, so success is always above 0
        // and callers test for that.
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            // A scene is noted when its name differs from the last one noted, so staying in it for
            // many frames gives one entry. The second branch makes the first entry, and waits for
            // a valid active scene so that no empty name gets in.
            if (!visited.empty() && visited.back() != Engine::Scenes::Active().Name()) {
                visited.push_back(Engine::Scenes::Active().Name());
            } else if (visited.empty() && Engine::Scenes::Active().IsValid()) {
                visited.push_back(Engine::Scenes::Active().Name());
            }
            // The target can become active while the change is still finishing, so the name alone
            // is not enough; a new load request made too early would be dropped.
            if (Engine::Scenes::Active().Name() == scene && !LoadingHandler::IsLoading()) return frame;
        }
        return -1;
    }

    // Belongs to the fixture and not to a single call, so the route keeps growing over several
    // RunUntil calls in one test.
    std::vector<std::string> visited;
};

TEST_F(GameStartupTest, BootsThroughTheRealStartUpToTheMainMenu) {
    // Boot runs past the moment of interest, so the state is copied here from inside the start-up
    // and compared once Boot has returned.
    struct BeforeFirstScene {
        bool ran = false;
        bool controller = false;
        std::vector<void*> beforeList, afterList, soundList, musicList;
        bool manifestStored = false;
        std::vector<std::string> scenes;
        int level = 0;
        int frameRate = 0;
    } seen;
    // Has to be added before Boot, which runs it. The `ran` flag guards the later checks: without
    // it, a hook that was not called would look like a start-up that set nothing.
    host->AddStartup(Engine::StartupWave::BeforeFirstScene, [&seen] {
        seen.ran = true;
        seen.controller = AppController::Initialized();
        // The lists hold pointers to different listener types, so each is reduced to a plain
        // address to fit one vector type. The entries are copied because the lists change later,
        // for instance when the journal is added.
        auto copy = [](auto& list, std::vector<void*>& out) {
            for (int i = 0; i < list.Length; ++i)
                out.push_back(static_cast<void*>(list.Buffer[i]));
        };
        copy(EventQueue::BeforeSceneChangeListeners(), seen.beforeList);
        copy(EventQueue::AfterSceneChangeListeners(), seen.afterList);
        copy(EventQueue::SoundChangedListeners(), seen.soundList);
        copy(EventQueue::MusicChangedListeners(), seen.musicList);
        seen.manifestStored = StorageManager::HasLocalSave<Quabb::MapManifest>();
        seen.scenes = LoadingHandler::Scenes().value_or(std::vector<std::string>{});
        seen.level = AppController::CurrentLevel;
        seen.frameRate = Quabb::FrameRateManager::CurrentFrameRate;
    });
    SceneJournal journal;
    // A value that start-up has to replace. Without it, the -1 expected below could simply be the
    // variable's initial value.
    AppController::CurrentLevel = 12;

    host->Boot();
    ASSERT_TRUE(seen.ran);
    EXPECT_TRUE(seen.controller) << "the controller exists before the first scene";
    AppController* app = AppController::Instance();
    // Cast to the interface first: in an object with several bases, the address of one base can
    // differ from that of the whole object, and the list stores the interface's address.
    const std::vector<void*> only = {static_cast<Quabb::IBeforeSceneChangeListener*>(app)};
    EXPECT_EQ(seen.beforeList, only);
    EXPECT_EQ(seen.afterList.size(), 1u);
    EXPECT_EQ(seen.soundList.size(), 1u);
    EXPECT_EQ(seen.musicList.size(), 1u);
    EXPECT_TRUE(seen.manifestStored) << "the built-in manifest is stored when none is";
    EXPECT_EQ(seen.scenes, Quabb::LoadingHandlerGenerated::Scenes());
    EXPECT_EQ(seen.level, -1);
    EXPECT_EQ(seen.frameRate, 60);

    EventQueue::BeforeSceneChangeListeners().Add(&journal);
    EventQueue::AfterSceneChangeListeners().Add(&journal);
    EventQueue::SceneLoadFinishedListeners().Add(&journal);
    ASSERT_GT(RunUntil("MainMenu"), 0);
    EXPECT_EQ(visited, (std::vector<std::string>{"Startup", "Logo", "Loading", "MainMenu"}));
    // Four scenes are visited but one change is announced, the one to the main menu with build
    // index 4. The journal was added after Boot, so it reports what happens from there on.
    EXPECT_EQ(journal.seen, (std::vector<std::string>{"before 4", "after 4", "finished"}));
    EXPECT_EQ(MapController::TotalMapCount(),
              Quabb::DefaultMapManifest::Instance()->MapManifest().DistinctMapCount());
    EXPECT_EQ(AppController::Instance(), app) << "the controller outlives the scene changes";
    EXPECT_TRUE(
        std::filesystem::exists(StorageManager::GetFileName(Engine::Reflect::TypeOf<Quabb::QuabbData>())))
        << "the record is saved on the way to the main menu";
    // The journal is a local object, so its address must leave the lists before the test returns.
    EventQueue::BeforeSceneChangeListeners().Remove(&journal);
    EventQueue::AfterSceneChangeListeners().Remove(&journal);
    EventQueue::SceneLoadFinishedListeners().Remove(&journal);
}

TEST_F(GameStartupTest, StartSignsInToTheGameServicesAndTheBackEndBeforeTheMainMenu) {
    int loginEnds = 0;
    // Added before Boot because the login runs during the start; added later it could miss the end
    // it is meant to count.
    Quabb::LoginFeatures::Event_LoginEnded().Add([&loginEnds] { ++loginEnds; });
    bool waitingInLogo = false;
    host->Boot();
    for (int frame = 0; frame < 300 && Engine::Scenes::Active().Name() != "Logo"; ++frame)
        Step();
    ASSERT_EQ(Engine::Scenes::Active().Name(), "Logo");
    // The logo has just become active; one more frame lets it start the login. The flag is read
    // now because the run to the main menu goes past this wait.
    Step();
    waitingInLogo = Quabb::LogoWaitFlags::isWaitingForLogin;
    ASSERT_GT(RunUntil("MainMenu"), 0);

    EXPECT_TRUE(waitingInLogo) << "the logo starts the login and waits for it";
    EXPECT_TRUE(GameCenterProxy::IsAuthenticated()) << "the start-up list signs in to the game services";
    EXPECT_EQ(loginEnds, 1);
    EXPECT_TRUE(Quabb::LoginFeatures::IsGamerLoggedIn(false)) << "the platform account reached the back end";
    EXPECT_FALSE(Quabb::LogoWaitFlags::isWaitingForMapDownload);
}

TEST_F(GameStartupTest, LogoGoesOnWithTheLocalRecordWhenTheBackEndNeverAnswers) {
    // A login whose end never clears its wait, as a back end that hangs would leave it.
    Quabb::LoginFeatures::Event_LoginEnded().Add([] { Quabb::LogoWaitFlags::isWaitingForLogin = true; });
    host->Boot();
    Engine::Log::SetEnabled(true); // a release build's start-up turns the log off
    // The logo first sits out its whole waiting time, so the limit is raised from the usual 300
    // frames.
    const int frames = RunUntil("MainMenu", 2000);
    ASSERT_GT(frames, 0);
    // Frames turned into seconds of game time. The lower bound shows that the logo did not give up
    // early; the 2 seconds on top leave room for the scenes before and after the wait.
    const float waited = static_cast<float>(frames) * Quabb::kFrameTime;
    EXPECT_GE(waited, Quabb::Logo::BackendWaitLimit);
    EXPECT_LT(waited, Quabb::Logo::BackendWaitLimit + 2.0f);
    EXPECT_TRUE(Engine::Log::Contains("did not answer in time", Engine::LogLevel::Warning));
}

TEST_F(GameStartupTest, DebugConsoleHoldsTheGameVariablesOnlyInBuildsWithTheTools) {
    host->Boot();
    Step();
    std::vector<std::string> names;
    for (const auto& variable : Engine::DebugConsole::Of(*host).Variables())
        names.push_back(variable->Name());
#if QUABB_DEBUG_TOOLS
    EXPECT_EQ(names, (std::vector<std::string>{"CheatMode", "TimeTillNextAds", "DifficultyBalancer"}));
#else
    EXPECT_TRUE(names.empty()) << "a release build has no game variables to change";
#endif
}

TEST_F(GameStartupTest, MapFromTheMainMenuIsBuiltInTheGameScene) {
    host->Boot();
    ASSERT_GT(RunUntil("MainMenu"), 0);
    // Zero is a valid map number and is taken over at once, before the game scene is loaded. That
    // lets the check below tell whether the later request for map 7 replaced it.
    AppController::LoadMap(0);
    EXPECT_EQ(AppController::CurrentLevel, 0);
    ASSERT_TRUE(LoadingHandler::IsLoading());

    // A second request during the change is dropped, with no event.
    SceneJournal journal;
    EventQueue::BeforeSceneChangeListeners().Add(&journal);
    AppController::LoadMap(7);
    AppController::LoadMainMenu();
    EXPECT_EQ(AppController::CurrentLevel, 0);
    EXPECT_TRUE(journal.seen.empty());
    EventQueue::BeforeSceneChangeListeners().Remove(&journal);

    ASSERT_GT(RunUntil("GameScene"), 0);
    EXPECT_TRUE(Quabb::GameState::IsInGame);
    // Each object of the built-in map has to become one platform, so the two counts must agree
    // exactly.
    const int platforms = MapController::PlatformList().Length;
    EXPECT_EQ(platforms, static_cast<int>(MapController::GetBuiltInMap(0)->Objects.size()));
    EXPECT_EQ(MapController::CurrentMapData()->MapID, 0);
}

TEST_F(GameStartupTest, SendingTheGameAwayDuringPlaySavesTheRecord) {
    host->Boot();
    ASSERT_GT(RunUntil("MainMenu"), 0);
    AppController::LoadMap(1);
    ASSERT_GT(RunUntil("GameScene"), 0);
    const std::string record = StorageManager::GetFileName(Engine::Reflect::TypeOf<Quabb::QuabbData>());
    // The way to the main menu has already saved the record. Removing the file makes its presence
    // after the pause proof of a new save.
    std::filesystem::remove(record);
    Quabb::QuabbDataController::MarkLevelCompleted(1, 500, 2);

    // Saving has to be finished when this call returns, since the system may give a game that is
    // sent away no further frame. The file is therefore checked without a step.
    host->SetPaused(true);
    EXPECT_TRUE(std::filesystem::exists(record));
    EXPECT_TRUE(Quabb::GameState::IsPauseMode);
    EXPECT_NE(ReadTextFile(record).find("500"), std::string::npos);
    host->SetPaused(false);
}

TEST_F(GameStartupTest, UnknownMapInTheGameSceneIsLoggedAndBuildsNothing) {
    host->Boot();
    ASSERT_GT(RunUntil("MainMenu"), 0);
    Engine::Log::SetEnabled(true); // a release build's start-up turns the log off
    AppController::LoadMap(4242);
    // The change itself succeeds even though the map does not exist; the failure shows in the
    // loaded scene, as an empty platform list and no running game.
    ASSERT_GT(RunUntil("GameScene"), 0);
    EXPECT_TRUE(Engine::Log::Contains("there is no map 4242", Engine::LogLevel::Error));
    EXPECT_EQ(MapController::PlatformList().Length, 0);
    EXPECT_FALSE(Quabb::GameState::IsInGame);
}

TEST_F(GameStartupTest, TheRecordsVolumesReachTheAudioManager) {
    using Quabb::QuabbDataController;
    host->Boot();
    EXPECT_FLOAT_EQ(AudioManager::MusicVolume(), 0.5f) << "a new record's music volume applies at start";
    EXPECT_FLOAT_EQ(AudioManager::SoundEffectsVolume(), 1.0f);

    // Each setter gets a value different from the other volume, so a setter that wrote to the
    // wrong one, or to both, would be noticed.
    QuabbDataController::Sound(0.3f);
    EXPECT_FLOAT_EQ(AudioManager::SoundEffectsVolume(), 0.3f);
    QuabbDataController::Music(0.75f);
    EXPECT_FLOAT_EQ(AudioManager::MusicVolume(), 0.75f);
    EXPECT_FLOAT_EQ(AudioManager::SoundEffectsVolume(), 0.3f) << "the music setter leaves the effects";

    auto replacement = std::make_shared<Quabb::QuabbData>();
    replacement->Sound = 0.25f;
    replacement->Music = 0.125f;
    // Replacing the whole record has to pass on both volumes, although neither setter is called.
    QuabbDataController::SetData(replacement);
    EXPECT_FLOAT_EQ(AudioManager::SoundEffectsVolume(), 0.25f);
    EXPECT_FLOAT_EQ(AudioManager::MusicVolume(), 0.125f);

    QuabbDataController::ResetQuabbData();
    EXPECT_FLOAT_EQ(AudioManager::SoundEffectsVolume(), 1.0f) << "a fresh record brings its defaults";
    EXPECT_FLOAT_EQ(AudioManager::MusicVolume(), 0.5f);
}

TEST_F(GameStartupTest, StoredVolumesApplyAtStart) {
    // Both values differ from a new record's 1.0 and 0.5, so the checks cannot pass with the
    // defaults. The framework's state is reset before Boot so that the volumes come from the
    // stored record.
    auto stored = std::make_shared<Quabb::QuabbData>();
    stored->Sound = 0.5f;
    stored->Music = 0.25f;
    StorageManager::Set<Quabb::QuabbData>(stored, true);
    FrameworkStatics::ResetForTests();
    host->Boot();
    EXPECT_FLOAT_EQ(AudioManager::SoundEffectsVolume(), 0.5f);
    EXPECT_FLOAT_EQ(AudioManager::MusicVolume(), 0.25f);
}

} // namespace

} // namespace AppTests
