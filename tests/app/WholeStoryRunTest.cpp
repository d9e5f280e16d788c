// The whole story played the way a player does, without a window: from the main menu a finger
// on each map's button, the map played by taps on the action bar, the result panel's button,
// back to the menu, until every shipped map is completed; then one endless run from the menu's
// endless panel. Afterwards the saved record and the embedded back end hold every completion,
// the stars and the endless best.

#include "AppFixture.h"

#include "Engine/json/EngineJson.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Drawing.h"
#include "Engine/services/backend/BackendClient.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/services/backend/CotcLeaderboardHelper.h"
#include "Scripts/data/QuabbData.h"
#include "Scripts/screens/QuabbButton.h"
#include "Scripts/screens/endless/EndlessModeGUI.h"
#include "Scripts/screens/ingame/ResultGUI.h"
#include "Scripts/screens/menu/MainMenuController.h"
#include "Scripts/screens/menu/MainMenuGUI.h"
#include "Scripts/screens/menu/MapSelectorButtonBase.h"
#include "support/PanelWatch.h"
#include "support/RunBot.h"

#include <chrono>
#include <thread>

namespace AppTests {
namespace {

using Quabb::AppController;
using Quabb::MainMenuController;
using Quabb::QuabbDataController;

// Frames of four game frames each: nothing looks at the drawn frames, and the character moves
// in fixed steps, so the run is the same one in a quarter of the drawn frames.
constexpr float kSpeedUp = 4.0f;
constexpr int kScreenWidth = 342;
constexpr int kScreenHeight = 192;

class WholeStoryRunTest : public PlayedRunTest {
protected:
    void SetUp() override {
        PlayedRunTest::SetUp();
        frameTime = Quabb::kFrameTime * kSpeedUp;
        // Nobody looks at the frames: a small screen of the same shape draws them quickly.
        host->Draw().SetScreenSize(kScreenWidth, kScreenHeight);
        Engine::Backend::ClientSettings backend = Engine::Backend::ClientSettings::FromDeployment();
        backend.databasePath =
            (std::filesystem::path(Engine::Paths::PersistentDataPath()) / "service.sqlite").string();
        Quabb::CloudFeatures::SetClientSettingsForTests(backend);
    }

    // Frames with a moment of real time each (the back end answers on a worker) until `done`.
    template <class Done> bool WaitFor(Done done, int limit = 2000) {
        for (int frame = 0; frame < limit; ++frame) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            Step();
            if (done()) return true;
        }
        return false;
    }
    static bool InMenu() {
        return Engine::Scenes::Active().Name() == "MainMenu" && !LoadingHandler::IsLoading();
    }

    // Taps `button` every few frames until a scene change starts.
    bool TapUntilLoading(const Engine::SceneObject& button, int taps = 20) {
        for (int i = 0; i < taps && !LoadingHandler::IsLoading(); ++i) {
            Tap(button);
            for (int frame = 0; frame < 10 && !LoadingHandler::IsLoading(); ++frame)
                Step();
        }
        return LoadingHandler::IsLoading();
    }

    // Map `id` from the menu's button to the menu again, played by the auto player's taps.
    void PlayMap(int id) {
        SCOPED_TRACE("map " + std::to_string(id));
        ASSERT_TRUE(InMenu());
        MainMenuController* menu = MainMenuController::Instance();
        ASSERT_NE(menu, nullptr);
        // After a finished map the path first shows it, then moves on to the map it opened.
        ASSERT_TRUE(StepUntil([&] { return menu->currentlySelectedButton.Get()->MapID == id; }, 600))
            << "the menu stays on map " << menu->currentlySelectedButton.Get()->MapID;
        Step(30);
        TouchMapButton(id);
        ASSERT_TRUE(RunUntilScene("GameScene"));
        ASSERT_EQ(AppController::CurrentLevel, id);

        GameTests::RunRecorder recorder;
        bool ended = false;
        for (int frame = 0; frame < 20000 && !ended && recorder.deaths == 0; ++frame) {
            Step();
            ended = recorder.levelEnds > 0;
        }
        ASSERT_TRUE(ended) << "deaths " << recorder.deaths;
        EXPECT_EQ(recorder.deaths, 0);

        // The result panel, then its continue button back to the menu.
        ASSERT_TRUE(StepUntil([] { return GameTests::PanelWatch::ResultShown(); }, 600));
        Quabb::UI::ResultGUI* result = Quabb::UI::ResultGUI::Instance();
        ASSERT_TRUE(StepUntil([&] { return result->ContinuePush.Get()->Owner().ActiveInTree(); }, 1200));
        Step(30);
        ASSERT_TRUE(TapUntilLoading(result->ContinuePush.Get()->Owner()));
        ASSERT_TRUE(RunUntilScene("MainMenu"));
    }

    // The saved record's copy in the back end, read through the game's own signed-in client.
    std::optional<Quabb::QuabbData> CloudRecord() {
        std::optional<std::string> text;
        Quabb::LoginFeatures::gamer().GetValue(
            std::string(Quabb::LoginFeatures::privateDomain), std::string(Quabb::LoginFeatures::savedDataKey),
            [&](const Engine::JsonValue& value) { text = value.AsString(); },
            [&](const Engine::Backend::BackendError&) { text = ""; });
        if (!WaitFor([&] { return text.has_value(); }) || text->empty()) return std::nullopt;
        return Engine::EngineJson::FromJson<Quabb::QuabbData>(*text);
    }
    // The best score of the endless board, -1 when empty.
    std::int64_t BoardBest() {
        const CotcLeaderboardSetting& board = CotcProxySettings::Leaderboards()[0];
        std::optional<std::int64_t> value;
        CotcLeaderboardHelper::BestHighScores(Quabb::LoginFeatures::gamer(), board.Name, 10, 1,
                                              [&](const Engine::Backend::ScorePage& page) {
                                                  value = page.scores.empty() ? -1 : page.scores[0].value;
                                              });
        return WaitFor([&] { return value.has_value(); }) ? *value : -2;
    }
};

TEST_F(WholeStoryRunTest, EveryMapFromTheMenuByTapsThenAnEndlessRun) {
#if defined(__SANITIZE_ADDRESS__)
    // Too slow under the sanitizers for every map; the development build plays them all, and
    // the sanitizer build plays the menu, a map and its result in the other app tests.
    GTEST_SKIP() << "the whole story is played in the development build";
#endif
    host->Boot();
    ASSERT_TRUE(WaitFor(InMenu));
    ASSERT_TRUE(Quabb::LoginFeatures::IsGamerLoggedIn(false));
    Quabb::AutoPlayer::Enabled = true;

    const int maps = Quabb::MapController::TotalMapCount();
    ASSERT_GT(maps, 0);
    for (int id = 0; id < maps; ++id) {
        PlayMap(id);
        if (HasFatalFailure()) return;
        const Quabb::QuabbLevel* done = QuabbDataController::GetCompletedLevel(id);
        ASSERT_NE(done, nullptr) << "map " << id;
        EXPECT_GE(done->Stars, 1) << "map " << id;
        EXPECT_GT(done->Score, 0) << "map " << id;
    }
    EXPECT_EQ(QuabbDataController::CompletedLevelCount(), maps);
    ASSERT_TRUE(QuabbDataController::IsEndlessModeUnlocked());

    // The endless panel from the menu's button, then its play button.
    Step(30);
    Quabb::UI::MainMenuGUI* menu = Quabb::UI::MainMenuGUI::currentGUI();
    ASSERT_NE(menu, nullptr);
    Tap(menu->EndlessButton.Get()->Owner());
    Step(60);
    Quabb::UI::EndlessModeGUI* endless = Quabb::UI::EndlessModeGUI::Instance();
    ASSERT_TRUE(TapUntilLoading(endless->PlayButton.Get()->Button.Get()->Owner()));
    ASSERT_TRUE(RunUntilScene("GameScene"));
    ASSERT_TRUE(Quabb::GameState::IsEndlessMode);
    // Played for a while by taps, then left alone: the next platform that needs a form ends it.
    GameTests::RunRecorder recorder;
    for (int frame = 0; frame < 1500 && recorder.deaths == 0; ++frame)
        Step();
    EXPECT_EQ(recorder.deaths, 0);
    Quabb::AutoPlayer::Enabled = false;
    ASSERT_TRUE(StepUntil([&] { return recorder.deaths > 0; }, 4000));
    const int best = QuabbDataController::EndlessBestScore();
    EXPECT_GT(best, 0);
    // Back to the menu, which saves the record.
    AppController::LoadMainMenu();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    ASSERT_TRUE(WaitFor([] { return Quabb::CloudFeatures::cloud().PendingCount() == 0; }));

    // The saved record on disk...
    const std::string file = (std::filesystem::path(Vexo::Helpers::PathHelper::Documents()) /
                              StorageManager::GetFileName(Engine::Reflect::TypeOf<Quabb::QuabbData>()))
                                 .string();
    const std::optional<Quabb::QuabbData> saved =
        Engine::EngineJson::FromJson<Quabb::QuabbData>(ReadTextFile(file));
    ASSERT_TRUE(saved.has_value());
    ASSERT_TRUE(saved->CompletedLevels.has_value());
    EXPECT_EQ(static_cast<int>(saved->CompletedLevels->size()), maps);
    EXPECT_EQ(saved->EndlessBestScore, best);
    // ... and the back end's copy, with the best on the endless board.
    const std::optional<Quabb::QuabbData> cloud = CloudRecord();
    ASSERT_TRUE(cloud.has_value());
    ASSERT_TRUE(cloud->CompletedLevels.has_value());
    EXPECT_EQ(static_cast<int>(cloud->CompletedLevels->size()), maps);
    for (const Quabb::QuabbLevel& level : *cloud->CompletedLevels) {
        const Quabb::QuabbLevel* local = QuabbDataController::GetCompletedLevel(level.ID);
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(level.Stars, local->Stars) << "map " << level.ID;
        EXPECT_EQ(level.Score, local->Score) << "map " << level.ID;
    }
    EXPECT_EQ(cloud->EndlessBestScore, best);
    EXPECT_EQ(BoardBest(), best);
}

} // namespace
} // namespace AppTests
