// Endless runs: the generator's opening of kinds, its layout and recycling, restarts on the
// same pools, the best distance, and a bot running a whole run through the game controller.

#include "Engine/core/Random.h"
#include "Engine/objects/Find.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/render/Drawing.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/services/backend/CotcLeaderboardHelper.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/endless/EndlessMapGenerator.h"
#include "Scripts/endless/EndlessModeController.h"
#include "Scripts/app/GameController.h"
#include "Scripts/player/PlayerSpeedController.h"
#include "Scripts/services/LoginFixture.h"
#include "support/GameFixture.h"
#include "support/RunBot.h"

#include <cmath>
#include <limits>
#include <set>

namespace GameTests {
namespace {

using Quabb::EndlessMapGenerator;
using Quabb::EndlessModeController;
using Quabb::EventQueue;
using Quabb::Platform;
using Quabb::PlatformTypes;
using Quabb::PlayerController;

Engine::SceneObject* TerrainOf(PlatformTypes kind) {
    return Engine::Templates::Find(Quabb::TerrainTemplates::Get(IdOf(kind)).path);
}

class EndlessGeneratorTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Quabb::RegisterScriptsTemplates();
        Engine::Random::Seed(21);
        host->Step(1.0f / 64.0f);
    }

    // A generator of our own values (it becomes the singleton and listens at once).
    EndlessMapGenerator& Make(std::vector<PlatformTypes> kinds, int startCount, int afterX) {
        auto* generator = Engine::SceneObject::Create("Generator")->AddComponent<EndlessMapGenerator>();
        generator->StartPlatformTemplate = Engine::Templates::Find(
            Quabb::TerrainTemplates::Get(Quabb::TerrainTemplates::StartID).path);
        for (PlatformTypes kind : kinds)
            generator->PlatformTemplates.emplace_back(TerrainOf(kind));
        generator->StartPlatformTypeCount = startCount;
        generator->NewPlatformTypeAfterX = afterX;
        generator->MinMaxXRange = Engine::Vector2(2.0f, 4.0f);
        generator->MinMaxYRange = Engine::Vector2(-1.0f, 1.0f);
        generator->MinMaxSize = Engine::Vector2(2.0f, 5.0f);
        return *generator;
    }

    static std::vector<PlatformTypes> OpenKinds(const EndlessMapGenerator& generator) {
        std::vector<PlatformTypes> kinds;
        for (int i = 0; i < generator.OpenPoolCount(); ++i)
            kinds.push_back(generator.OpenKind(i));
        return kinds;
    }
    static void At(float x) { EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(x, 0.0f, 0.0f)); }
    static const BufferedList<Engine::Ref<Platform>>& List() { return Quabb::MapController::PlatformList(); }
    // Places `count` more platforms, each one as soon as the last one is in reach.
    static void Extend(EndlessMapGenerator& generator, int count) {
        for (int i = 0; i < count; ++i)
            generator.GeneratePlatforms(generator.lastPlacedPlatform->cachedTransform().Position());
    }
};

TEST_F(EndlessGeneratorTest, KindsOpenOneEveryStretchInTemplateOrder) {
    EndlessMapGenerator& generator =
        Make({PlatformTypes::Standard, PlatformTypes::Water, PlatformTypes::Ice, PlatformTypes::Web}, 2, 100);
    generator.StartNewMap();
    EXPECT_TRUE(generator.TemplateProblems().empty());
    EXPECT_EQ(OpenKinds(generator), (std::vector<PlatformTypes>{PlatformTypes::Standard, PlatformTypes::Water}));
    // The start platform and the first one after it.
    ASSERT_EQ(List().Length, 2);
    EXPECT_EQ(List().Buffer[0]->ID, Quabb::TerrainTemplates::StartID);
    EXPECT_EQ(List().Buffer[0]->Size(), 3);
    EXPECT_FALSE(List().Buffer[0]->IsReusable);
    EXPECT_TRUE(List().Buffer[1]->IsReusable);

    struct Step {
        float x;
        int open;
    };
    // At 100 nothing opens: index 1 is open from the start.
    const Step steps[] = {{0.0f, 2}, {99.0f, 2}, {100.0f, 2}, {199.9f, 2}, {200.0f, 3},
                          {250.0f, 3}, {300.0f, 4}, {5000.0f, 4}};
    const int builds = generator.BagBuilds();
    for (const Step& step : steps) {
        At(step.x);
        EXPECT_EQ(generator.OpenPoolCount(), step.open) << "x " << step.x;
    }
    EXPECT_EQ(OpenKinds(generator), (std::vector<PlatformTypes>{PlatformTypes::Standard, PlatformTypes::Water,
                                                                PlatformTypes::Ice, PlatformTypes::Web}));
    // One new round of the bag per opening, none in between.
    EXPECT_EQ(generator.BagBuilds(), builds + 2);

    // A new run starts over with the start kinds, on the same pools.
    generator.StartNewMap();
    EXPECT_EQ(generator.OpenPoolCount(), 2);
    EXPECT_EQ(generator.PoolCount(), 4);
}

TEST_F(EndlessGeneratorTest, ARepeatedKindOpensNoPoolAndNeverRebuildsTheBag) {
    EndlessMapGenerator& generator = Make(
        {PlatformTypes::Standard, PlatformTypes::Water, PlatformTypes::Standard, PlatformTypes::Ice}, 2, 100);
    const std::vector<std::string> problems = generator.TemplateProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("platform template 2 repeats kind"), std::string::npos) << problems[0];
    generator.StartNewMap();
    EXPECT_TRUE(Engine::Log::Contains("platform template 2 repeats kind", Engine::LogLevel::Error));

    const int builds = generator.BagBuilds();
    for (float x = 200.0f; x < 300.0f; x += 7.0f)
        At(x);
    EXPECT_EQ(generator.OpenPoolCount(), 2);
    EXPECT_EQ(generator.PoolCount(), 2);
    EXPECT_EQ(generator.BagBuilds(), builds);
    // The template after it still opens at its own distance.
    At(300.0f);
    EXPECT_EQ(OpenKinds(generator), (std::vector<PlatformTypes>{PlatformTypes::Standard, PlatformTypes::Water,
                                                                PlatformTypes::Ice}));
    EXPECT_EQ(generator.BagBuilds(), builds + 1);
}

TEST_F(EndlessGeneratorTest, TemplateValuesOutOfRangeAreReportedAndWorkedAround) {
    struct Case {
        const char* name;
        int startCount, afterX;
        float x;
        int open;
        const char* problem;
    };
    // Each one is also run far out, where a bad divisor or an unchecked count would break.
    const Case cases[] = {
        {"no distance between openings", 1, 0, 1.0e9f, 1, "NewPlatformTypeAfterX is 0"},
        {"a negative distance", 1, -5, 400.0f, 1, "NewPlatformTypeAfterX is -5"},
        {"no start kind", 0, 100, 50.0f, 1, "StartPlatformTypeCount is 0: 1 is used"},
        {"more start kinds than templates", 9, 100, 50.0f, 3, "StartPlatformTypeCount is 9: 3 is used"},
        {"a position beyond every kind", 1, 1, 3.0e38f, 3, nullptr},
        {"a position that is not a number", 1, 100, std::numeric_limits<float>::quiet_NaN(), 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quabb::MapController::PlatformList().Clear();
        EndlessMapGenerator& generator =
            Make({PlatformTypes::Standard, PlatformTypes::Water, PlatformTypes::Ice}, c.startCount, c.afterX);
        generator.StartNewMap();
        At(c.x);
        EXPECT_EQ(generator.OpenPoolCount(), c.open);
        const std::vector<std::string> problems = generator.TemplateProblems();
        if (c.problem == nullptr) {
            EXPECT_TRUE(problems.empty());
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        }
        Engine::DestroyNow(&generator.Owner());
    }
}

TEST_F(EndlessGeneratorTest, WallsStandInTheGapAndEveryOtherStepKeepsToTheRanges) {
    // The exact case: a wall after a platform of size 3 at x = 10.
    EndlessMapGenerator& generator = Make({PlatformTypes::Wall}, 1, 100);
    generator.StartNewMap();
    Platform* before = AddPlatform(IdOf(PlatformTypes::Standard), 10.0f, 2.0f, 3);
    generator.lastPlacedPlatform = before;
    generator.GeneratePlatforms(Engine::Vector3(10.0f, 0.0f, 0.0f));
    Platform* wall = generator.lastPlacedPlatform.Get();
    ASSERT_NE(wall, before);
    const float wallX = wall->cachedTransform().Position().x;
    EXPECT_TRUE(wallX == 17.0f || wallX == 18.0f) << wallX;
    EXPECT_EQ(wall->cachedTransform().Position().y, 2.0f);
    EXPECT_EQ(wall->Size(), 1);
    Engine::DestroyNow(&generator.Owner());

    // Every kind of step, over many platforms.
    Quabb::MapController::PlatformList().Clear();
    EndlessMapGenerator& mixed =
        Make({PlatformTypes::Standard, PlatformTypes::Wall, PlatformTypes::Ventillator}, 3, 100);
    mixed.StartNewMap();
    Extend(mixed, 300);
    int afterWall = 0, beforeWall = 0, plain = 0;
    for (int i = 1; i + 1 < List().Length; ++i) {
        Platform& previous = *List().Buffer[i];
        Platform& next = *List().Buffer[i + 1];
        const Engine::Vector3 q = previous.cachedTransform().Position();
        const Engine::Vector3 p = next.cachedTransform().Position();
        const bool previousWall = previous.PlatformType == PlatformTypes::Wall;
        const bool nextWall = next.PlatformType == PlatformTypes::Wall;
        const float length = static_cast<float>(previousWall ? previous.Size() : previous.Size() + 2);
        const float gap = p.x - q.x - length;
        SCOPED_TRACE("platform " + std::to_string(i + 1));
        if (previousWall || nextWall) {
            EXPECT_TRUE(gap == 2.0f || gap == 3.0f) << gap;
            EXPECT_EQ(p.y, q.y);
            afterWall += previousWall;
            beforeWall += nextWall;
        } else {
            EXPECT_TRUE(gap >= 2.0f && gap <= 4.0f && gap == std::floor(gap)) << gap;
            const float step = p.y - q.y;
            EXPECT_TRUE(step == -1.0f || step == 0.0f || step == 1.0f) << step;
            ++plain;
        }
        if (next.PlatformType == PlatformTypes::Standard) {
            EXPECT_GE(next.Size(), 2);
            EXPECT_LE(next.Size(), 5);
        } else {
            EXPECT_EQ(next.Size(), 1);
        }
        EXPECT_FLOAT_EQ(next.EndOfPlatform.x - next.StartOfPlatform.x, static_cast<float>(next.Size() + 2));
    }
    EXPECT_GT(afterWall, 0);
    EXPECT_GT(beforeWall, 0);
    EXPECT_GT(plain, 0);
}

TEST_F(EndlessGeneratorTest, PlatformsAreRecycledOnlyBehindTheCharactersPlatform) {
    EndlessMapGenerator& generator = Make({PlatformTypes::Standard}, 1, 100);
    generator.StartNewMap();
    Extend(generator, 5);
    ASSERT_EQ(List().Length, 7);
    Platform* first = List().Buffer[1].Get();
    Platform* second = List().Buffer[2].Get();
    Platform* third = List().Buffer[3].Get();
    const float thirdX = third->cachedTransform().Position().x;

    // Far past the first platforms by distance, but the character still stands on the first
    // one after the start: nothing goes back, or the character would be carried ahead.
    EventQueue::NotifyOnCurrentPlatformIndexChanged(1);
    At(thirdX + 25.5f);
    EXPECT_TRUE(first->IsReusable);
    EXPECT_TRUE(first->Owner().ActiveInTree());
    EXPECT_EQ(generator.PooledCount(PlatformTypes::Standard), 0);

    // On platform 3: the two before it go back; the start platform never does.
    EventQueue::NotifyOnCurrentPlatformIndexChanged(3);
    const int placed = List().Length;
    At(thirdX + 25.5f);
    EXPECT_FALSE(first->IsReusable);
    EXPECT_FALSE(first->Owner().ActiveInTree());
    EXPECT_FALSE(second->Owner().ActiveInTree());
    EXPECT_TRUE(third->Owner().ActiveInTree());
    EXPECT_TRUE(List().Buffer[0]->Owner().ActiveInTree());
    // The recycled ones stay at their old places in the list; a platform taken again is
    // appended at the end, ahead of the character.
    EXPECT_EQ(List().Buffer[1].Get(), first);
    EXPECT_EQ(List().Length, placed + 1);
    EXPECT_EQ(generator.PooledCount(PlatformTypes::Standard), 2);
    Extend(generator, 2);
    EXPECT_EQ(generator.PooledCount(PlatformTypes::Standard), 0);
    Platform* reused = List().Buffer[List().Length - 1].Get();
    EXPECT_TRUE(reused == first || reused == second);
    EXPECT_TRUE(reused->IsReusable);
    EXPECT_GT(reused->cachedTransform().Position().x, thirdX);
}

TEST(EndlessScoreTest, ConvertToScoreRoundsHalvesToEven) {
    struct Case {
        float x;
        int score;
    };
    const Case cases[] = {{0.0f, 0},        {0.5f, 0},         {1.5f, 2},       {2.5f, 2},
                          {123.5f, 124},    {124.5f, 124},     {2.4999f, 2},    {2.5001f, 3},
                          {-0.5f, 0},       {-1.5f, -2},       {-2.5f, -2},     {599.7f, 600},
                          {1.0e20f, std::numeric_limits<int>::max()},
                          {-1.0e20f, std::numeric_limits<int>::min()},
                          {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(EndlessModeController::ConvertToScore(c.x), c.score) << "x " << c.x;
}

class EndlessBestTest : public GameFixture {};

TEST_F(EndlessBestTest, ADeathKeepsTheBetterBestWhileTheControllerListens) {
    EndlessModeController& controller = EndlessModeController::Instance();
    controller.Initialize();
    const Engine::Vector3 at(123.5f, 4.0f, 0.0f);
    EventQueue::NotifyOnPlayerDied(at, PlatformTypes::Water, Quabb::PlayerForms::Humanoid);
    EXPECT_EQ(Quabb::QuabbDataController::EndlessBestScore(), 124);
    // Nobody is logged in: the check says so in the log, and nothing is posted.
    EXPECT_TRUE(Engine::Log::Contains("[Backend:", Engine::LogLevel::Error));
    EventQueue::NotifyOnPlayerDied(Engine::Vector3(80.0f, 0.0f, 0.0f), PlatformTypes::Ice,
                                   Quabb::PlayerForms::Fish);
    EXPECT_EQ(Quabb::QuabbDataController::EndlessBestScore(), 124);

    // Released before the scene goes: later deaths are not its business.
    EventQueue::NotifyOnBeforeSceneChange(4);
    EventQueue::NotifyOnPlayerDied(Engine::Vector3(500.0f, 0.0f, 0.0f), PlatformTypes::Ice,
                                   Quabb::PlayerForms::Fish);
    EXPECT_EQ(Quabb::QuabbDataController::EndlessBestScore(), 124);
}

class EndlessPostTest : public LoginTests::LoginFixture {};

TEST_F(EndlessPostTest, EveryDeathWhileLoggedInPostsTheSavedBest) {
    RunLogin();
    ASSERT_TRUE(Quabb::LoginFeatures::IsGamerLoggedIn(false));
    const Engine::Backend::Cloud& cloud = Quabb::CloudFeatures::cloud();
    EndlessModeController& controller = EndlessModeController::Instance();
    controller.Initialize();

    // The first post never arrives (nor its one retry): the board stays empty.
    cloud.Failures().FailUnreachable("score.post", 2);
    EventQueue::NotifyOnPlayerDied(Engine::Vector3(123.5f, 0.0f, 0.0f), PlatformTypes::Water,
                                   Quabb::PlayerForms::Humanoid);
    EXPECT_EQ(Quabb::QuabbDataController::EndlessBestScore(), 124);
    ASSERT_TRUE(TestSupport::StepUntil(*host, [&] { return cloud.PendingCount() == 0; }, 0.1f));
    for (int i = 0; i < 30; ++i)
        host->Step(0.1f);
    ASSERT_TRUE(TestSupport::StepUntil(*host, [&] { return cloud.PendingCount() == 0; }, 0.1f));
    EXPECT_EQ(cloud.Failures().Pending(), 0u);

    const CotcLeaderboardSetting& board = CotcProxySettings::Leaderboards()[0];
    const auto best = [&]() {
        std::optional<std::int64_t> value;
        CotcLeaderboardHelper::BestHighScores(Quabb::LoginFeatures::gamer(), board.Name, 10, 1,
                                              [&](const Engine::Backend::ScorePage& page) {
                                                  value = page.scores.empty() ? -1 : page.scores[0].value;
                                              });
        EXPECT_TRUE(TestSupport::StepUntil(*host, [&] { return value.has_value(); }));
        return value.value_or(-2);
    };
    EXPECT_EQ(best(), -1);

    // A shorter run: the saved best, not this run's distance, reaches the board.
    EventQueue::NotifyOnPlayerDied(Engine::Vector3(80.0f, 0.0f, 0.0f), PlatformTypes::Ice,
                                   Quabb::PlayerForms::Fish);
    EXPECT_EQ(Quabb::QuabbDataController::EndlessBestScore(), 124);
    EXPECT_EQ(cloud.PendingCount(), 1u);
    ASSERT_TRUE(TestSupport::StepUntil(*host, [&] { return cloud.PendingCount() == 0; }));
    EXPECT_EQ(best(), 124);
    controller.Release();
}

// ---- whole runs through the game controller

class EndlessRunTest : public GameFixture {
protected:
    // Coarse frames keep the run short; every gap still lasts several of them.
    static constexpr float kStep = 1.0f / 16.0f;

    void SetUp() override {
        GameFixture::SetUp();
        Quabb::RegisterScriptsTemplates();
        Engine::Random::Seed(5);
        host->Step(kStep);
        // A small screen of the same shape: the run is the point, not its pictures.
        host->Draw().SetScreenSize(96, 54);
        Quabb::AppController::CurrentLevel = -1;
        game = std::make_unique<Quabb::GameController>();
        ASSERT_TRUE(game->Init());
        game->OnSceneLoadFinished();
        player = game->PlayerC();
    }
    void TearDown() override {
        if (game) game->Release();
        EndlessModeController::Instance().Release();
        game.reset();
        GameFixture::TearDown();
    }

    // Runs with the bot pressing until `done` holds or the character dies; whether it held.
    template <class Done> bool RunUntil(Done done, int limit = 20000) {
        for (int frame = 0; frame < limit; ++frame) {
            PressForNextPlatform(*player);
            host->Step(kStep);
            if (done()) return true;
            if (player->isDead()) return false;
        }
        return false;
    }
    float X() const { return player->cachedTransform().Position().x; }
    // Platform objects in the scene, the pooled (inactive) ones included.
    static int PlatformObjects() {
        std::vector<Engine::SceneObject*> roots;
        Engine::Scenes::Active().CollectRoots(roots);
        int count = 0;
        for (Engine::SceneObject* root : roots)
            count += root->GetComponent<Platform>() != nullptr;
        return count;
    }

    static int ActivePlatforms() {
        int count = 0;
        for (Platform* platform : Engine::FindComponents<Platform>())
            count += platform->Owner().GetTransform().Parent() == nullptr;
        return count;
    }

    std::unique_ptr<Quabb::GameController> game;
    PlayerController* player = nullptr;
};

TEST_F(EndlessRunTest, ABotRunsPast600AtTheTopSpeedOverEveryKind) {
    EXPECT_TRUE(Quabb::GameState::IsEndlessMode);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(EndlessMapGenerator::Initialized());
    EndlessMapGenerator& generator = *EndlessMapGenerator::Instance();
    EXPECT_TRUE(generator.TemplateProblems().empty());
    // The start platform, the one placed with it and the one placed on the spawn's step.
    EXPECT_EQ(Quabb::MapController::PlatformList().Length, 3);

    RunRecorder recorder;
    std::set<PlatformTypes> stoodOn;
    int longest = 0;
    const bool far = RunUntil([&] {
        const auto& list = Quabb::MapController::PlatformList();
        const Platform* here = list.Buffer[player->currentPlatformIndex()].Get();
        // The character's platform is never one that went back to its pool.
        EXPECT_TRUE(here->Owner().ActiveInTree());
        if (player->isLanded()) stoodOn.insert(here->PlatformType);
        longest = std::max(longest, ActivePlatforms());
        return X() > 620.0f;
    });
    ASSERT_TRUE(far) << "died at x " << recorder.deathPosition.x << " cause "
                     << static_cast<int>(recorder.deathCause);
    EXPECT_EQ(recorder.deaths, 0);
    EXPECT_FLOAT_EQ(player->currentPlayerSpeed, 5.0f);
    EXPECT_EQ(generator.OpenPoolCount(), 10);
    // Every kind that is stood on was met (walls are jumped over).
    for (int i = 0; i < generator.OpenPoolCount(); ++i) {
        const PlatformTypes kind = generator.OpenKind(i);
        if (kind == PlatformTypes::Wall) continue;
        EXPECT_TRUE(stoodOn.count(kind)) << static_cast<int>(kind);
    }
    // Recycling keeps the live stretch to about 50 units of platforms (without it there would
    // be some 80 by now).
    EXPECT_LE(longest, 14);
    EXPECT_LE(PlatformObjects(), 40);

    // A death there keeps the distance as the best; the restart runs at 3 again.
    player->KillPlayer(false, PlatformTypes::Standard);
    const int best = Quabb::QuabbDataController::EndlessBestScore();
    EXPECT_GE(best, 620);
    EXPECT_EQ(best, EndlessModeController::ConvertToScore(recorder.deathPosition.x));
    player->SpawnPlayerAtStart();
    EXPECT_FLOAT_EQ(player->currentPlayerSpeed, 3.0f);
    EXPECT_EQ(Quabb::MapController::PlatformList().Length, 3);
    EXPECT_EQ(generator.OpenPoolCount(), 2);
}

TEST_F(EndlessRunTest, RestartsReuseThePoolsSoTheObjectCountStaysFlat) {
    std::vector<int> counts;
    for (int restart = 0; restart < 10; ++restart) {
        // The same draws each time: each run needs exactly the platforms of the first.
        Engine::Random::Seed(99);
        player->SpawnPlayerAtStart();
        ASSERT_TRUE(RunUntil([&] { return X() > 45.0f; })) << "restart " << restart;
        counts.push_back(PlatformObjects());
    }
    // The layouts differ a little from run to run (decorations' particles draw from the same
    // random numbers as the layout), but every run reuses the pools: no restart leaves a
    // run's worth of platforms behind, only the odd platform more or less than the first.
    for (int restart = 1; restart < 10; ++restart) {
        EXPECT_LE(counts[restart], counts[0] + 1) << "restart " << restart;
        EXPECT_GE(counts[restart], counts[0] - 1) << "restart " << restart;
    }
}

TEST_F(EndlessRunTest, LeavingARunAliveCountsItsDistanceOnce) {
    ASSERT_TRUE(RunUntil([&] { return X() > 30.0f; }));
    RunRecorder recorder;
    const float x = X();
    game->OnPauseButtonClicked(Quabb::PauseButtonType::Exit);
    EXPECT_EQ(Quabb::QuabbDataController::EndlessBestScore(), EndlessModeController::ConvertToScore(x));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"ended -1 left"});
}

TEST_F(EndlessRunTest, AReviveGoesOnWithTheRunItLeft) {
    ASSERT_TRUE(RunUntil([&] { return player->currentPlatformIndex() >= 3 && player->isLanded(); }));
    const int index = player->currentPlatformIndex();
    Platform* here = Quabb::MapController::PlatformList().Buffer[index].Get();
    player->KillPlayer(false, here->PlatformType);
    const int length = Quabb::MapController::PlatformList().Length;
    player->SpawnPlayer(player->timeOflanding, index);
    EXPECT_EQ(player->currentPlatformIndex(), index);
    EXPECT_EQ(Quabb::MapController::PlatformList().Buffer[index].Get(), here);
    EXPECT_GE(Quabb::MapController::PlatformList().Length, length);
    EXPECT_FALSE(player->isDead());
    EXPECT_NEAR(X(), here->StartOfPlatform.x + player->timeOflanding, 0.01f);
}

} // namespace
} // namespace GameTests

#include "Scripts/platforms/PlatformParticleController.h"

namespace GameTests {
namespace {

TEST_F(EndlessRunTest, PlacedPlatformsHandTheirDecorationsTheirParticleSystems) {
    // Water opens second, so the first stretch of a run has water platforms with bubbles.
    int decorated = 0;
    ASSERT_TRUE(RunUntil([&] {
        decorated = 0;
        const auto& list = Quabb::MapController::PlatformList();
        for (int i = 0; i < list.Length; ++i) {
            Quabb::Platform* platform = list.Buffer[i].Get();
            if (platform == nullptr || !platform->IsReusable) continue;
            for (auto* decoration : platform->Owner().GetComponentsInChildren<Quabb::PlatformParticleController>(true))
                if (!decoration->ps.empty()) ++decorated;
        }
        return decorated > 0 || X() > 200.0f;
    }));
    EXPECT_GT(decorated, 0);
}

} // namespace
} // namespace GameTests

#include "ExternalShared/media/audio/AudioManager.h"
#include "support/CountingAllocator.h"

namespace GameTests {
namespace {

// Once warm, a run allocates nothing: walls bursting (their pieces' bodies come and go),
// turret bullets, platforms taken from their pools and laid out again, the run's growing list,
// contact delivery, particles, the HUD and a bundle that is not there (this fixture runs
// without one).
TEST_F(EndlessRunTest, ALongRunAllocatesNothingAfterWarmUp) {
    // Sounds are decoded once, on first use; a loaded game has them all.
    AudioManager::PreloadAllSFX();
    // Warm-up: every kind open, the platforms of each pool, their pieces and drawn geometry.
    EndlessMapGenerator& generator = *EndlessMapGenerator::Instance();
    const int kinds = static_cast<int>(generator.PlatformTemplates.size());
    float opened = -1.0f;
    ASSERT_TRUE(RunUntil([&] {
        if (opened < 0.0f && generator.OpenPoolCount() >= kinds) opened = X();
        return opened >= 0.0f && X() > opened + 400.0f;
    }));
    std::size_t allocations = 0;
    int frames = 0;
    for (; frames < 3600 && !player->isDead(); ++frames) {
        PressForNextPlatform(*player);
        TestSupport::AllocationScope scope;
        host->Step(kStep);
        allocations += scope.Count();
    }
    EXPECT_EQ(frames, 3600);
    EXPECT_EQ(allocations, 0u);
}

} // namespace
} // namespace GameTests
