// The hazards: turrets and their pooled bullets and hit effects, fan rotors, walls and kill
// triggers, each inside the character's activity window and decided by the collision matrix.

#include "Engine/core/Random.h"
#include "Engine/objects/Find.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/physics/Body2D.h"
#include "Engine/physics/PhysicsWorld2D.h"
#include "ExternalShared/runtime/pools/management/ObjectPool.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/effects/TurretBulletHitEffect.h"
#include "Scripts/hazards/KillTrigger.h"
#include "Scripts/hazards/TurretfieldBullet.h"
#include "Scripts/hazards/TurretfieldTurret.h"
#include "Scripts/hazards/VentillatorAnimator.h"
#include "Scripts/hazards/WallDestructor.h"
#include "Scripts/pictures/HazardTemplates.h"
#include "Scripts/player/PlayerSpeedController.h"
#include "support/CountingAllocator.h"
#include "support/RunFixture.h"

#include <algorithm>
#include <set>

namespace GameTests {
namespace {

using Quabb::PlatformTypes;
using Quabb::PlayerController;
using Quabb::PlayerForms;
using Quabb::TurretBulletHitEffect;
using Quabb::TurretfieldBullet;
using Quabb::TurretfieldTurret;
using Quabb::WallDestructor;

// Registers in the constructor and unregisters in the destructor, so the hub holds no pointer to
// it after its scope ends. Copying is off because a copy would skip the constructor that
// registers.
class WallCounter : public Quabb::IWallDestroyedListener {
public:
    int count = 0;
    WallCounter() { Quabb::EventQueue::WallDestroyedListeners().Add(this); }
    ~WallCounter() override { Quabb::EventQueue::WallDestroyedListeners().Remove(this); }
    WallCounter(const WallCounter&) = delete;
    WallCounter& operator=(const WallCounter&) = delete;
    void OnWallDestroyed() override { ++count; }
};

bool HearsPositions(Quabb::IOnPlayerPositionChangedListener* listener) {
    const auto& list = Quabb::EventQueue::OnPlayerPositionChangedListeners();
    for (int i = 0; i < list.Length; ++i)
        if (list.Buffer[i] == listener) return true;
    return false;
}

class HazardsTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        Engine::Random::Seed(11);
        recorder = std::make_unique<RunRecorder>();
    }
    void TearDown() override {
        // A scripted source is a local of its test, so the pointer to it must not stay installed.
        // The recorder then goes before the host, and the base fixture is torn down last.
        Engine::Random::SetSource(nullptr);
        recorder.reset();
        host.reset();
        RunFixture::TearDown();
    }

    // Destroys the platforms of the previous case.
    static void ClearMap() {
        // A slot whose platform is already gone gives null and is passed over. Clear then drops
        // the stale slots, so the next case numbers its platforms from 0 again, which TheWall
        // relies on.
        auto& list = Quabb::MapController::PlatformList();
        for (int i = 0; i < list.Length; ++i)
            if (Quabb::Platform* platform = list.Buffer[i].Get()) Engine::DestroyNow(&platform->Owner());
        list.Clear();
    }
    // The character standing still on the start platform at x, its movement job still telling
    // its position every frame.
    PlayerController& StandAt(float x) {
        AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f, 0.0f, 8);
        Spawn();
        // The character runs there, so the wait ends at the first frame at or past x and not
        // exactly on it; tests read the true position from the transform.
        RunUntil([&] { return player->isLanded() && player->cachedTransform().Position().x >= x; }, 10.0f);
        player->SpeedController()->StopPlayer(0.0f);
        host->Step(kStep);
        return *player;
    }

    static std::vector<TurretfieldBullet*> BulletsOut() {
        std::vector<TurretfieldBullet*> out;
        for (TurretfieldBullet* bullet : Engine::FindComponents<TurretfieldBullet>())
            if (bullet->IsOut()) out.push_back(bullet);
        return out;
    }

    // Replaced per case where a test loops over runs, so its deaths, level ends and cause start
    // fresh.
    std::unique_ptr<RunRecorder> recorder;
};

// A turret standing alone at x = 10, armed as its platform's lay-out would.
TurretfieldTurret* LoneTurret() {
    Engine::SceneObject* object = Engine::SceneObject::Create("Turret");
    object->GetTransform().SetPosition(Engine::Vector3(10.0f, 2.0f, 0.0f));
    auto* turret = object->AddComponent<TurretfieldTurret>();
    turret->OnPlatformResized();
    return turret;
}

TEST_F(HazardsTest, ATurretFirstShootsWithinAFifthOfTheWindowThenEveryHalfSecond) {
    // The waking draw sets the time towards the first shot: 0.2 + 0.3 u.
    for (const double u : {0.0, 0.5, 1.0}) {
        Engine::ScriptedRandomSource draws;
        // The one pushed value answers the turret's waking draw, which makes the time of the first
        // shot known.
        draws.PushUnit(u);
        Engine::Random::SetSource(&draws);
        TurretfieldTurret* turret = LoneTurret();
        std::vector<int> shots;
        std::set<TurretfieldBullet*> previous;
        // The character crosses the window's left edge (x = -5) at frame 0 and stays inside.
        for (int frame = 0; frame < 128; ++frame) {
            // x runs from -4.99 to -3.72 over the 128 frames, so the turret wakes on frame 0 and
            // stays awake for two seconds at 64 steps a second.
            const float x = -4.99f + static_cast<float>(frame) * 0.01f;
            Quabb::EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(x, 0.0f, 0.0f));
            host->Step(kStep);
            std::set<TurretfieldBullet*> now;
            for (TurretfieldBullet* bullet : BulletsOut()) {
                now.insert(bullet);
                // A bullet out now but not in the last frame is a new shot. A pooled object used
                // again counts again, provided it was back for at least one frame in between.
                if (previous.count(bullet) == 0) shots.push_back(frame);
            }
            previous = now;
        }
        // Taken off before draws goes out of scope and before the assertion below, which can leave
        // the function.
        Engine::Random::SetSource(nullptr);
        ASSERT_GE(shots.size(), 3u) << u;
        const float first = static_cast<float>(shots[0]) * kStep;
        // With u = 0 the first shot is due after 0.5 - 0.2 = 0.3 s, with u = 0.5 after 0.15 s,
        // with u = 1 at once. Shots fall on whole frames, hence the two steps of slack.
        const float due = 0.5f - (0.2f + 0.3f * static_cast<float>(u));
        EXPECT_GE(first, due) << u;
        EXPECT_LE(first, due + 2.0f * kStep) << u;
        EXPECT_LE(first, 0.3f + 2.0f * kStep) << u;
        // 32 frames of 1/64 s are the half second between shots. The spacing is exact, so the
        // first delay must not drift into later ones.
        for (std::size_t i = 1; i < shots.size(); ++i)
            EXPECT_EQ(shots[i] - shots[i - 1], 32) << u << " shot " << i;
        // Each shot flies from the turret 2.25 units straight down.
        EXPECT_EQ(turret->EndPosition, Engine::Vector3(10.0f, -0.25f, 0.0f));
        // A turret or bullet left over would be taken for a shot of the next u, whose set of known
        // bullets starts empty.
        Engine::DestroyNow(&turret->Owner());
        for (TurretfieldBullet* bullet : BulletsOut())
            Engine::DestroyNow(&bullet->Owner());
    }
}

TEST_F(HazardsTest, ASpawnBeyondTheWindowWakesAndSleepsInOneStepWithoutAShot) {
    TurretfieldTurret* turret = LoneTurret();
    Quabb::EventQueue::NotifyOnPlayerSpawned(Engine::Vector3(30.0f, 0.0f, 0.0f));
    // x = 30 is 20 units past the turret, outside the window, so this one notify makes it stop and
    // leave the position event.
    Quabb::EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(30.0f, 0.0f, 0.0f));
    EXPECT_FALSE(turret->FireToken.IsRunning());
    EXPECT_FALSE(HearsPositions(turret));
    // One second inside the window: a turret still listening would have fired within 0.3 s.
    for (int frame = 0; frame < 64; ++frame) {
        Quabb::EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(0.0f, 0.0f, 0.0f));
        host->Step(kStep);
    }
    EXPECT_TRUE(BulletsOut().empty());
    EXPECT_EQ(PlayingCount("Assets/SFX/laser.wav"), 0);

    // A respawn before the window arms it again.
    Quabb::EventQueue::NotifyOnPlayerSpawned(Engine::Vector3(0.0f, 0.0f, 0.0f));
    // The turret had left the position event, so it is the spawn event that signs it up again;
    // this notify can then wake it.
    Quabb::EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(turret->FireToken.IsRunning());
    // Leaving it stops the turret.
    Quabb::EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(25.0f, 0.0f, 0.0f));
    EXPECT_FALSE(turret->FireToken.IsRunning());
}

TEST_F(HazardsTest, ATurretFallsSilentWhenTheLevelEnds) {
    // The character stops at the finish, and with it every bullet: no more shots then.
    TurretfieldTurret* turret = LoneTurret();
    Quabb::EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(turret->FireToken.IsRunning());
    // No step has run since the turret woke, so even its first shot has not come yet, and the 64
    // frames below are twice the time between shots.
    Quabb::EventQueue::NotifyOnLevelEnded(0, true);
    EXPECT_FALSE(turret->FireToken.IsRunning());
    for (int frame = 0; frame < 64; ++frame)
        host->Step(kStep);
    EXPECT_TRUE(BulletsOut().empty());
}

TEST_F(HazardsTest, ABulletReachingTheCharacterKillsByTheMatrix) {
    struct Case {
        PlayerForms form;
        bool dies;
    };
    for (const Case c : {Case{PlayerForms::Humanoid, true}, Case{PlayerForms::Bulletproof, false}}) {
        SCOPED_TRACE(static_cast<int>(c.form));
        ClearMap();
        recorder = std::make_unique<RunRecorder>();
        StandAt(2.0f);
        player->SetForm(c.form, false);
        const Engine::Vector3 at = player->cachedTransform().Position();
        TurretfieldBullet* bullet = TurretfieldBullet::Fire(at + Engine::Vector3(0.0f, 2.0f, 0.0f),
                                                            at - Engine::Vector3(0.0f, 0.25f, 0.0f), 0.1f);
        ASSERT_NE(bullet, nullptr);
        bullet->AfterSpawn();
        RunFor(0.2f);
        EXPECT_EQ(player->isDead(), c.dies);
        EXPECT_EQ(recorder->deathCause, c.dies ? PlatformTypes::Turretfield : PlatformTypes::None);
        // The spark sits on top of the character's collider, where the shot struck.
        const std::vector<TurretBulletHitEffect*> effects = Engine::FindComponents<TurretBulletHitEffect>();
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_NEAR(effects[0]->cachedTransform().Position().y, at.y + 0.9f, 0.01f);
        EXPECT_FALSE(bullet->IsOut());
        // Going back to the pool switches the object off; it is not destroyed, and reading it here
        // is still valid.
        EXPECT_FALSE(bullet->Owner().OwnActive());
        RunFor(0.5f);
        EXPECT_TRUE(Engine::FindComponents<TurretBulletHitEffect>().empty());
        player->SpawnPlayerAtStart();
        RunFor(kStep);
    }
}

TEST_F(HazardsTest, ABulletMissingTheCharacterStrikesTheGround) {
    StandAt(1.0f);
    // The shot drops from 2 to -0.25 and would cross the ground at y = 0 after 2 of its 2.25
    // units, just before its time is up.
    TurretfieldBullet* bullet =
        TurretfieldBullet::Fire(Engine::Vector3(6.0f, 2.0f, 0.0f), Engine::Vector3(6.0f, -0.25f, 0.0f), 0.1f);
    bullet->AfterSpawn();
    RunFor(0.2f);
    EXPECT_FALSE(player->isDead());
    const std::vector<TurretBulletHitEffect*> effects = Engine::FindComponents<TurretBulletHitEffect>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NEAR(effects[0]->cachedTransform().Position().x, 6.0f, 1e-4f);
    EXPECT_NEAR(effects[0]->cachedTransform().Position().y, 0.0f, 0.01f);
    EXPECT_EQ(PlayingCount("Assets/SFX/laser_hit01.wav"), 1);
}

TEST_F(HazardsTest, ReturnedBulletsAndSparksHearNothingAndAreHandedOutOnce) {
    StandAt(1.0f);
    // Far from any ground: the bullet runs out of time instead of striking something.
    TurretfieldBullet* first = TurretfieldBullet::Fire(Engine::Vector3(50.0f, 50.0f, 0.0f),
                                                       Engine::Vector3(50.0f, 47.75f, 0.0f), 0.1f);
    first->AfterSpawn();
    RunFor(0.25f);
    ASSERT_FALSE(first->IsOut());
    EXPECT_FALSE(HearsPositions(first));
    // The resting place is kept to show that nothing, neither the position event nor a running
    // job, still moves a returned bullet.
    const Engine::Vector3 rest = first->cachedTransform().Position();
    RunFor(0.25f);
    EXPECT_EQ(first->cachedTransform().Position(), rest);

    // The one returned object comes back once: two shots at a time are two objects.
    TurretfieldBullet* a = TurretfieldBullet::Fire(Engine::Vector3(50.0f, 50.0f, 0.0f),
                                                   Engine::Vector3(50.0f, 48.0f, 0.0f), 0.1f);
    // Both are fired before either comes back, so the pool has one returned object for two
    // requests: a gets it and b needs another.
    TurretfieldBullet* b = TurretfieldBullet::Fire(Engine::Vector3(60.0f, 50.0f, 0.0f),
                                                   Engine::Vector3(60.0f, 48.0f, 0.0f), 0.1f);
    EXPECT_EQ(a, first);
    EXPECT_NE(a, b);
    a->AfterSpawn();
    b->AfterSpawn();
    RunFor(0.25f);
    const auto* pool = PoolManagement::ObjectPool::PoolOf(
        PoolManagement::ObjectPool::GetGameObject(TurretfieldBullet::TemplatePath));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->FirstAvailableIndex(), 0) << "both back, neither twice";

    TurretBulletHitEffect* spark = TurretBulletHitEffect::Spawn(Engine::Vector3(3.0f, 0.0f, 0.0f));
    spark->AfterSpawn();
    EXPECT_TRUE(HearsPositions(spark));
    RunFor(spark->Duration + 2.0f * kStep);
    EXPECT_FALSE(spark->IsOut());
    EXPECT_FALSE(HearsPositions(spark));
    // No shot in this test strikes anything, so the spark just returned is the one to be handed
    // out again.
    EXPECT_EQ(TurretBulletHitEffect::Spawn(Engine::Vector3()), spark);
}

TEST_F(HazardsTest, ABulletWithNoTravelTimeGoesBackOnItsFirstStep) {
    StandAt(1.0f);
    TurretfieldBullet* bullet = TurretfieldBullet::Fire(Engine::Vector3(50.0f, 50.0f, 0.0f),
                                                        Engine::Vector3(50.0f, 40.0f, 0.0f), 0.0f);
    bullet->AfterSpawn();
    // The position event is what moves a bullet on, so one notify is its first step. A share of
    // the way worked out as 0 / 0 would be NaN and fail the comparison below; the bullet has to
    // stay at its start.
    Quabb::EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3());
    EXPECT_FALSE(bullet->IsOut());
    EXPECT_EQ(bullet->cachedTransform().Position(), Engine::Vector3(50.0f, 50.0f, 0.0f));
}

TEST_F(HazardsTest, TheSparkGrowsOverASecondAndGoesAfterItsDuration) {
    StandAt(1.0f);
    TurretBulletHitEffect* spark = TurretBulletHitEffect::Spawn(Engine::Vector3(3.0f, 0.0f, 0.0f));
    // By default the spark is gone in less than a second, as the matrix test shows, before it is
    // fully grown; two seconds leave time to see the full size held.
    spark->Duration = 2.0f;
    spark->AfterSpawn();
    RunFor(0.5f);
    const Engine::Vector3 half = Engine::Vector3::Lerp(spark->StartScale, spark->EndScale, 0.5f);
    EXPECT_NEAR(spark->cachedTransform().LocalScale().x, half.x, 0.05f);
    // 0.5 + 0.75 = 1.25 s: past the second of growth, still inside the duration. The last 0.8 s
    // bring it to 2.05 s, just past the end.
    RunFor(0.75f);
    EXPECT_EQ(spark->cachedTransform().LocalScale(), spark->EndScale);
    EXPECT_TRUE(spark->IsOut());
    RunFor(0.8f);
    EXPECT_FALSE(spark->IsOut());
}

// [start, wall, standard, finish]: the wall stands in the 5-unit gap.
void BuildWallGap() {
    // The order of these calls counts: TheWall looks for the wall in slot 1, and a death at the
    // wall expects the character still on platform 0.
    AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f, 0.0f, 2);
    AddPlatform(IdOf(PlatformTypes::Wall), 5.5f, 0.0f, 0);
    AddPlatform(IdOf(PlatformTypes::Standard), 9.0f);
    AddPlatform(Quabb::TerrainTemplates::FinishID, 14.0f);
}

WallDestructor* TheWall() {
    return Quabb::MapController::PlatformList().Buffer[1]->Owner().GetComponent<WallDestructor>();
}

// Stones have bodies only while the wall is burst, so 0 here means standing and a positive count
// means flying.
int PiecesWithBodies(WallDestructor& wall) {
    int count = 0;
    for (Engine::Body2D* body : wall.Owner().GetComponentsInChildren<Engine::Body2D>(true))
        if (body != nullptr) ++count;
    return count;
}

TEST_F(HazardsTest, AWallBreaksForTheRightFormAndKillsAnyOther) {
    struct Case {
        bool pressing;
        bool breaks;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.pressing);
        ClearMap();
        recorder = std::make_unique<RunRecorder>();
        WallCounter walls;
        BuildWallGap();
        Spawn();
        WallDestructor* wall = TheWall();
        ASSERT_NE(wall, nullptr);
        RunUntil([&] { return recorder->levelEnds > 0 || recorder->deaths > 0; }, 20.0f, c.pressing);
        if (c.breaks) {
            EXPECT_EQ(walls.count, 1);
            EXPECT_EQ(recorder->deaths, 0);
            EXPECT_EQ(recorder->levelEnds, 1);
            const std::vector<std::string> forms = {"form 1", "form 3", "form 1"};
            std::vector<std::string> seen;
            // rfind with position 0 looks at the start of the string alone, so this keeps the form
            // changes and drops the recorder's other events.
            for (const std::string& e : recorder->events)
                if (e.rfind("form", 0) == 0) seen.push_back(e);
            EXPECT_EQ(seen, forms) << "the wall's form over the gap, then the platform's";
        } else {
            EXPECT_EQ(walls.count, 0);
            EXPECT_EQ(recorder->deathCause, PlatformTypes::Wall);
            EXPECT_EQ(player->currentPlatformIndex(), 0);
            EXPECT_FALSE(wall->IsBroken());
            EXPECT_EQ(PiecesWithBodies(*wall), 0);
        }
        player->SpawnPlayerAtStart();
        RunFor(kStep);
    }
}

TEST_F(HazardsTest, ABrokenWallComesBackWholeAfterItsTimeOrAtOnceOnADeath) {
    BuildWallGap();
    Spawn();
    WallDestructor* wall = TheWall();
    std::vector<Engine::Vector3> whole;
    for (Engine::Transform* piece : wall->Owner().GetComponentsInChildren<Engine::Transform>(false))
        whole.push_back(piece->LocalPosition());
    // Compares positions exactly and by index. A stone a hair off, or one missing from under the
    // wall, fails it, as does a body left behind.
    auto standsWhole = [&] {
        std::vector<Engine::Vector3> now;
        for (Engine::Transform* piece : wall->Owner().GetComponentsInChildren<Engine::Transform>(false))
            now.push_back(piece->LocalPosition());
        return now == whole && PiecesWithBodies(*wall) == 0 && !wall->IsBroken();
    };

    ASSERT_TRUE(RunUntil([&] { return wall->IsBroken(); }, 10.0f, true));
    // Multiplied before it is halved, in whole numbers: 4 rows would give 20 / 2 = 10 stones,
    // where 5 / 2 first would give 8.
    EXPECT_EQ(PiecesWithBodies(*wall), Quabb::HazardTemplates::WallRows * 5 / 2);
    EXPECT_EQ(PlayingCount("Assets/SFX/quabb_stonewall_break.wav"), 1);
    RunFor(0.5f, true);
    EXPECT_FALSE(standsWhole()) << "the stones fly";
    RunFor(wall->DestructSimulationDuration, true);
    EXPECT_TRUE(standsWhole());

    // Broken again by the next run, then a death puts it back in the same frame.
    player->SpawnPlayerAtStart();
    ASSERT_TRUE(RunUntil([&] { return wall->IsBroken(); }, 10.0f, true));
    RunFor(0.25f, true);
    // No step runs between the death and the check, so the reset has to happen inside KillPlayer's
    // own call.
    player->KillPlayer(false, PlatformTypes::Standard);
    EXPECT_TRUE(standsWhole());
}

TEST_F(HazardsTest, AWallThatBurstsAgainReusesTheStorageOfItsLastBurst) {
    BuildWallGap();
    Spawn();
    WallDestructor* wall = TheWall();
    const Engine::Vector3 from = wall->cachedTransform().Position() - Engine::Vector3(1.0f, 0.0f, 0.0f);
    const int stones = Quabb::HazardTemplates::WallRows * 5 / 2;
    wall->DestructWall(from);
    ASSERT_EQ(PiecesWithBodies(*wall), stones);
    // The first burst may allocate; it leaves behind the storage that the measured second one is
    // to use.
    wall->ResetStates(*wall->savedStates);
    ASSERT_EQ(PiecesWithBodies(*wall), 0);

    // Declared outside the block so the scope is closed before the expectations, whose own
    // allocations could otherwise be counted.
    std::size_t allocations = 0;
    {
        TestSupport::AllocationScope scope;
        wall->DestructWall(from);
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0u) << "the burst";
    EXPECT_EQ(PiecesWithBodies(*wall), stones) << "every stone flies under its own body again";
    {
        TestSupport::AllocationScope scope;
        wall->ResetStates(*wall->savedStates);
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0u) << "the reset";
    EXPECT_EQ(PiecesWithBodies(*wall), 0) << "the bodies are gone once the wall stands";
    EXPECT_FALSE(wall->IsBroken());
}

// A turret field has a turret over every unit of its length, however long it is laid out.
TEST_F(HazardsTest, ATurretFieldHasATurretOverEveryUnit) {
    for (const int size : {1, 3, 6}) {
        SCOPED_TRACE(size);
        ClearMap();
        Quabb::Platform* field = AddPlatform(IdOf(PlatformTypes::Turretfield), 4.0f, 0.0f, size);
        ASSERT_NE(field, nullptr);
        const std::vector<TurretfieldTurret*> turrets =
            field->Owner().GetComponentsInChildren<TurretfieldTurret>(false);
        // size middle pieces and two ends: 1 gives 3 turrets, 3 gives 5, 6 gives 8.
        EXPECT_EQ(static_cast<int>(turrets.size()), size + 2)
            << "one on each end and one on each middle piece";
    }
}

// The stones of a burst wall fall through the platforms and out of sight: none lies on the
// next platform, where the character would run through it.
TEST_F(HazardsTest, ABurstWallsStonesFallPastThePlatforms) {
    BuildWallGap();
    Spawn();
    WallDestructor* wall = TheWall();
    ASSERT_TRUE(RunUntil([&] { return wall->IsBroken(); }, 10.0f, true));
    // Looks at the stones late but before the wall is put back. Without the check that it is still
    // broken, a wall already whole would have no bodies and the loop would pass without testing a
    // stone.
    RunFor(wall->DestructSimulationDuration * 0.9f, true);
    ASSERT_TRUE(wall->IsBroken());
    for (Engine::Body2D* body : wall->Owner().GetComponentsInChildren<Engine::Body2D>(true)) {
        EXPECT_LT(body->Owner().GetTransform().Position().y, -3.0f) << "a stone rests above the ground";
    }
}

TEST_F(HazardsTest, AKillTriggerKillsByTheMatrix) {
    struct Case {
        PlayerForms form;
        bool dies;
    };
    for (const Case c :
         {Case{PlayerForms::Mole, false}, Case{PlayerForms::Humanoid, true}, Case{PlayerForms::Fish, true}}) {
        SCOPED_TRACE(static_cast<int>(c.form));
        ClearMap();
        recorder = std::make_unique<RunRecorder>();
        AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f);
        AddPlatform(IdOf(PlatformTypes::Minefield), 5.0f, 0.0f, 3);
        AddPlatform(Quabb::TerrainTemplates::FinishID, 12.0f);
        Spawn();
        // Waits until the character is off the ground and its input counts, so the button press
        // falls in the gap before the minefield.
        ASSERT_TRUE(RunUntil([&] { return !player->isLanded() && !player->IsInputPaused(); }, 10.0f));
        Quabb::EventQueue::NotifyOnActionBarButtonPressed(c.form, 0);
        RunUntil([&] { return player->cachedTransform().Position().x > 10.0f || player->isDead(); }, 10.0f);
        EXPECT_EQ(player->isDead(), c.dies);
        if (c.dies) {
            EXPECT_EQ(recorder->deathCause, PlatformTypes::Minefield);
            EXPECT_EQ(PlayingCount("Assets/SFX/mine_explosion.wav"), 1);
        }
        player->SpawnPlayerAtStart();
        RunFor(kStep);
    }
}

TEST_F(HazardsTest, TheFanTurnsOnlyWhileTheCharacterIsNear) {
    AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f);
    Quabb::Platform* vent = AddPlatform(IdOf(PlatformTypes::Ventillator), 40.0f);
    Quabb::VentillatorAnimator* fan = vent->Owner().GetComponentInChildren<Quabb::VentillatorAnimator>();
    ASSERT_NE(fan, nullptr);
    Engine::Transform* rotor = fan->RotationTarget.Get();
    ASSERT_NE(rotor, nullptr);
    ASSERT_TRUE(rotor->IsChildOf(fan->GetTransform())) << "the copy turns its own rotor";
    // 40 units from the fan, too far to turn it; 30 below is 10 away and starts it, and 60 is 20
    // past.
    Quabb::EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(0.0f, 0.0f, 0.0f));
    host->Step(kStep);
    EXPECT_FALSE(fan->RotateRotorToken.IsRunning());
    Quabb::EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(30.0f, 0.0f, 0.0f));
    host->Step(kStep);
    // After two steps the expected scale is -1 plus one step of 30 / 64, about -0.53.
    host->Step(kStep);
    EXPECT_TRUE(fan->RotateRotorToken.IsRunning());
    // 30 per second: from 1 it wraps to -1 and climbs 2 * 30 / 64 in two frames.
    EXPECT_NEAR(rotor->LocalScale().x, -1.0f + 30.0f / 64.0f, 1e-4f);
    // No step follows: the notify itself has to stop the fan.
    Quabb::EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(60.0f, 0.0f, 0.0f));
    EXPECT_FALSE(fan->RotateRotorToken.IsRunning());
}

} // namespace
} // namespace GameTests
