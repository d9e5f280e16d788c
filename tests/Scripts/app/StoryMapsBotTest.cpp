// Every shipped story map, played headless by two bots: one that picks, while airborne, the
// first form the next platform allows, and one that never picks a form.

#include "ExternalShared/serialization/storage/StorageManager.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/app/AppController.h"
#include "Scripts/data/MapManifest.h"
#include "support/GameFixture.h"
#include "support/RunBot.h"

namespace GameTests {
namespace {

using Quabb::PlatformTypes;
using Quabb::PlayerController;

class StoryMapsBotTest : public GameFixture {
protected:
    // Coarse frames keep the run fast; every gap still lasts several frames.
    static constexpr float kStep = 1.0f / 16.0f;

    void SetUp() override {
        GameFixture::SetUp();
        Quabb::RegisterScriptsTemplates();
        auto manifest =
            std::make_shared<Quabb::MapManifest>(Quabb::DefaultMapManifest::Instance()->MapManifest());
        mapCount = manifest->DistinctMapCount();
        StorageManager::Set<Quabb::MapManifest>(std::move(manifest), false);
        host->Step(kStep);
    }

    // Builds map `id` afresh and spawns the character on it.
    PlayerController& Start(int id) {
        for (int i = 0; i < Quabb::MapController::PlatformList().Length; ++i)
            if (Quabb::Platform* platform = Quabb::MapController::PlatformList().Buffer[i].Get())
                Engine::DestroyNow(&platform->Owner());
        Quabb::MapController::PlatformList().Clear();
        Quabb::AppController::CurrentLevel = id;
        EXPECT_TRUE(Quabb::MapController::LoadMap(Quabb::MapController::GetMap(id)));
        PlayerController* player = PlayerController::Instance();
        player->Init(nullptr);
        player->deathCounter = 0;
        player->SpawnPlayerAtStart();
        return *player;
    }

    int mapCount = 0;
};

// The first platform (or wall) that surely kills the never-pressing character in its start
// form: a kind it may not land on, a mine field's mines or a wall in the gap. Turret fields
// are left out: their shots may miss a runner.
int FirstPlatformNeedingAChange() {
    const auto& list = Quabb::MapController::PlatformList();
    for (int i = 1; i < list.Length; ++i) {
        const PlatformTypes kind = list.Buffer[i]->PlatformType;
        if (kind == PlatformTypes::Turretfield) continue;
        if (!PlayerController::MayStand(kind, Quabb::PlayerForms::Humanoid)) return i;
    }
    return -1;
}

// Whether a death at platform index `at` with `cause` is the one the never-pressing character
// meets first: at the expected platform (mines and walls strike from the air just before it),
// or by a turret field's shot on the way there.
bool IsFirstDanger(int at, PlatformTypes cause, int expected) {
    const auto& list = Quabb::MapController::PlatformList();
    if (cause == list.Buffer[expected]->PlatformType) return at == expected || at == expected - 1;
    if (cause != PlatformTypes::Turretfield || at > expected) return false;
    const bool onField = list.Buffer[at]->PlatformType == PlatformTypes::Turretfield;
    const bool beforeField =
        at + 1 < list.Length && list.Buffer[at + 1]->PlatformType == PlatformTypes::Turretfield;
    return onField || beforeField;
}

TEST_F(StoryMapsBotTest, APickingBotFinishesEveryMapAndANonPickingOneDiesAtTheFirstChange) {
    ASSERT_GT(mapCount, 1);
    for (int id = 0; id < mapCount; ++id) {
        {
            RunRecorder recorder;
            PlayerController& player = Start(id);
            const int last = Quabb::MapController::PlatformList().Length - 1;
            for (int frame = 0; frame < 100000 && recorder.levelEnds == 0 && recorder.deaths == 0; ++frame) {
                PressForNextPlatform(player);
                host->Step(kStep);
            }
            EXPECT_EQ(recorder.deaths, 0)
                << "map " << id << " at platform " << player.currentPlatformIndex() << " cause "
                << static_cast<int>(recorder.deathCause) << " x " << recorder.deathPosition.x;
            EXPECT_EQ(recorder.levelEnds, 1) << "map " << id;
            EXPECT_EQ(player.currentPlatformIndex(), last) << "map " << id;
        }
        {
            RunRecorder recorder;
            PlayerController& player = Start(id);
            const int expected = FirstPlatformNeedingAChange();
            ASSERT_GE(expected, 0) << "map " << id << " never needs a change";
            for (int frame = 0; frame < 100000 && recorder.levelEnds == 0 && recorder.deaths == 0; ++frame)
                host->Step(kStep);
            EXPECT_EQ(recorder.deaths, 1) << "map " << id;
            EXPECT_TRUE(IsFirstDanger(player.currentPlatformIndex(), recorder.deathCause, expected))
                << "map " << id << " died at " << player.currentPlatformIndex() << " cause "
                << static_cast<int>(recorder.deathCause) << ", expected at " << expected;
        }
        host->Step(kStep);
    }
}

} // namespace
} // namespace GameTests

#include "ExternalShared/media/audio/AudioManager.h"
#include "Engine/core/Random.h"
#include "support/CountingAllocator.h"

#include <filesystem>

namespace GameTests {
namespace {

TEST_F(StoryMapsBotTest, ARunningFrameAllocatesNothing) {
    // The same chance sounds every run, so the sound pool's size is the same.
    Engine::Random::Seed(3);
    // Sounds are decoded once, on first use; a loaded game has them all.
    AudioManager::PreloadAllSFX();
    // The shipped pictures, as the game draws them (test binaries live in <build>/tests).
    Engine::Paths::SetStreamingAssetsPath(
        (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "StreamingAssets").string());
    PlayerController& player = Start(3);
    // The fall, the first jumps, form changes and landings on each of the map's kinds (the
    // first five platforms hold all three): every sound has played once.
    for (int frame = 0; frame < 3000 && player.currentPlatformIndex() < 5; ++frame) {
        PressForNextPlatform(player);
        host->Step(1.0f / 64.0f);
    }
    ASSERT_FALSE(player.isDead());
    TestSupport::AllocationScope scope;
    for (int frame = 0; frame < 600 && !player.HasFinished(); ++frame) {
        PressForNextPlatform(player);
        host->Step(1.0f / 64.0f);
    }
    EXPECT_FALSE(player.isDead());
    EXPECT_GE(player.currentPlatformIndex(), 7);
    EXPECT_EQ(scope.Count(), 0u);
}

} // namespace
} // namespace GameTests
