// The parts around the run: speeds, the camera, platform lay-out and the activity window.

#include "Engine/objects/Find.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/physics/Shapes2D.h"
#include "Engine/render/Camera.h"
#include "Engine/render/SpriteDrawer.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/platforms/ActivityWindow.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/CameraController.h"
#include "Scripts/app/Common.h"
#include "Scripts/platforms/PlatformMarks.h"
#include "Scripts/player/PlayerSpeedController.h"
#include "Scripts/player/StorySpeed.h"
#include "support/GameFixture.h"
#include "support/RunBot.h"

#include <cmath>

namespace GameTests {
namespace {

using Quabb::PlatformTypes;

// Each fixture test here starts with the script templates registered and one short frame already
// run, so it can create platforms, the player or the camera at once. Most tests then set a value
// or send an event, step the host for a chosen time, and compare public fields with numbers worked
// out by hand. The order matters in many of them, because components use the length of the last
// frame and keep state between calls. Story speed and the activity window are tested as plain
// TESTs, since they need no scene.
class RunPartsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Quabb::RegisterScriptsTemplates();
        host->Step(1.0f / 64.0f);
    }
};

// The rows fit 3 plus 2 times level over (maps - 1). With 31 maps, level 15 gives 3 + 2 * 15/30 =
// 4. The divisor stays between 1 and 100: 201 maps at level 50 still give 4, and a single map at
// level 3 gives 3 + 2 * 3 = 9 instead of a division by zero. A balancer of 0 instead of 100 takes
// 0.3 off at level 15.
TEST(StorySpeedTest, RisesWithTheMapAndFallsWithTheBalancer) {
    struct Case {
        int maps, level, balancer;
        float speed;
    };
    const Case cases[] = {
        {31, 15, 100, 4.0f},
        {31, 15, 0, 3.7f},
        {31, 0, 100, 3.0f},
        {31, 30, 100, 5.0f},
        // More than 101 maps keep the slope of 100.
        {201, 50, 100, 4.0f},
        // One map, or an empty manifest, still gives a finite speed going forwards.
        {1, 0, 100, 3.0f},
        {1, 3, 100, 9.0f},
        {0, 3, 100, 9.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Quabb::StorySpeed(c.maps, c.level, c.balancer), c.speed, 1e-5f)
            << c.maps << " maps, level " << c.level << ", balancer " << c.balancer;
}

// The expected speeds lie on straight lines: 0.4 more per 100 units from 3.0 at x 0 to 4.2 at x
// 300, then up to 5.0 at x 600 and flat after that. So x 450, halfway along the second stretch,
// gives 4.6. An x below zero gives the same 3.0 as the start.
TEST_F(RunPartsTest, EndlessSpeedFollowsTheThresholdsWhereverTheCharacterIs) {
    auto* speed = Engine::SceneObject::Create("Speed")->AddComponent<Quabb::PlayerSpeedController>();
    struct Case {
        float x, speed;
    };
    // In this order, so the cached stretch is left forwards, backwards and from its first call.
    const Case cases[] = {{0.0f, 3.0f},   {50.0f, 3.2f}, {200.0f, 3.8f}, {450.0f, 4.6f}, {700.0f, 5.0f},
                          {600.0f, 5.0f}, {0.0f, 3.0f},  {-20.0f, 3.0f}, {100.0f, 3.4f}, {300.0f, 4.2f}};
    for (const Case& c : cases) {
        // One component answers all rows, so whatever stretch it cached for the previous x is
        // still there when the next x is asked for. A fresh component per row would not test that.
        const float value = speed->EndlessSpeedAt(c.x);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_NEAR(value, c.speed, 1e-5f) << "x " << c.x;
    }
}

// StopPlayer takes the seconds the ramp lasts, and a negative value cancels a stop. Zero seconds
// brings the speed to 0 on the next frame, while a cancel gives back the full 3.0 at once, without
// a frame in between.
TEST_F(RunPartsTest, StopRampsToZeroAndASpawnEndsIt) {
    // The start platform and the level number are in place before the spawn, which begins the run
    // from them.
    AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f);
    Quabb::AppController::CurrentLevel = 0;
    Quabb::PlayerController* player = Quabb::PlayerController::Instance();
    player->Init(nullptr);
    player->SpawnPlayerAtStart();
    Quabb::PlayerSpeedController* speed = player->SpeedController();
    speed->StopPlayer(0.0f);
    host->Step(1.0f / 64.0f);
    EXPECT_EQ(player->currentPlayerSpeed, 0.0f);
    speed->StopPlayer(-1.0f);
    EXPECT_EQ(player->currentPlayerSpeed, 3.0f);
    speed->StopPlayer(1.0f);
    host->Step(0.5f);
    // Half of a one second ramp has passed, so half the speed is left: 3.0 * (1 - 0.5) = 1.5.
    EXPECT_NEAR(player->currentPlayerSpeed, 1.5f, 1e-4f);
    speed->StopPlayer(-1.0f);
    // A full second is longer than the half second the cancelled ramp had left. Had the cancel not
    // taken hold, the speed would be 0 by now.
    host->Step(1.0f);
    EXPECT_EQ(player->currentPlayerSpeed, 3.0f);
    EXPECT_FALSE(speed->IsStopping());
}

class CameraTest : public RunPartsTest {
protected:
    // Sets the aspect before Init, because Init works out the orthographic size from it; the other
    // way round the size would belong to the previous shape. Init gets no player, so the position
    // comes from the first platform or the origin. Calling this again with another aspect frames
    // the view anew.
    Quabb::CameraController* Camera(float aspect) {
        auto* camera = Quabb::CameraController::Instance();
        camera->Owner().GetComponent<Engine::Camera>()->SetAspect(aspect);
        camera->Init(nullptr);
        return camera;
    }
};

// The half height is 5 * 1.77 / aspect, which keeps the visible width at 17.7 units. At 16:9 that
// is about 4.98, at 4:3 about 6.64, so a narrower screen sees more height instead of less width.
TEST_F(CameraTest, FramingKeepsTheWidthOnEveryScreenShape) {
    struct Case {
        float aspect, size;
    };
    for (const Case c : {Case{16.0f / 9.0f, 5.0f * 1.77f / (16.0f / 9.0f)},
                         Case{4.0f / 3.0f, 5.0f * 1.77f / (4.0f / 3.0f)}}) {
        Quabb::CameraController* camera = Camera(c.aspect);
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.size) << c.aspect;
        EXPECT_NEAR(2.0f * camera->orthographicSize * c.aspect, 2.0f * 5.0f * 1.77f, 1e-4f);
        // Tiles: 10 units wide scaled to the height, left and right one height aside.
        const float h = 2.0f * c.size;
        EXPECT_FLOAT_EQ(camera->Backgrounds[0]->LocalPosition().x, -h);
        EXPECT_FLOAT_EQ(camera->Backgrounds[2]->LocalPosition().x, h);
        // A tile is 10 units wide at scale 1, so at 4:3, where the height is 13.275, the scale has
        // to be 1.3275 for tiles set one height apart to meet without a gap.
        EXPECT_FLOAT_EQ(camera->Backgrounds[1]->LocalScale().x, h / 10.0f);
    }
    // 16/9 is slightly more than 1.77, so the size must come out just under 5. A lower limit of 5
    // in the framing would fail here.
    EXPECT_LT(Camera(16.0f / 9.0f)->orthographicSize, 5.0f);
    // The drawing camera shows what the controller frames.
    EXPECT_FLOAT_EQ(Camera(4.0f / 3.0f)->Owner().GetComponent<Engine::Camera>()->OrthographicSize(),
                    5.0f * 1.77f / (4.0f / 3.0f));
}

// Covers the two ways the camera gets a position: set outright by Init and by a spawn, or eased
// towards the player by a position change. In each case x carries xPositionModifier and z stays at
// -100.
TEST_F(CameraTest, StartsAtTheFirstPlatformOrTheOriginAndJumpsOnASpawn) {
    Quabb::CameraController* camera = Camera(16.0f / 9.0f);
    // No platform exists yet, so Init falls back to the origin. The second Init below finds the
    // start platform at (2, 1) and takes its place.
    EXPECT_EQ(camera->cachedTransform().Position(),
              Engine::Vector3(camera->xPositionModifier, 0.0f, -100.0f));
    AddPlatform(Quabb::TerrainTemplates::StartID, 2.0f, 1.0f);
    camera->Init(nullptr);
    EXPECT_EQ(camera->cachedTransform().Position(),
              Engine::Vector3(2.0f + camera->xPositionModifier, 1.0f, -100.0f));

    camera->OnPlayerPositionChanged(Engine::Vector3(10.0f, 0.0f, 0.0f));
    // The follow has to leave a smoothing velocity behind first; otherwise the check that the
    // spawn clears it would pass without proving anything. A velocity kept over the jump would
    // carry the old movement into the next follow.
    EXPECT_NE(camera->refCurrentCamPos, Engine::Vector3());
    camera->OnPlayerSpawned(Engine::Vector3(20.0f, 2.0f, 0.0f));
    EXPECT_EQ(camera->cachedTransform().Position(),
              Engine::Vector3(20.0f + camera->xPositionModifier, 2.0f, -100.0f));
    EXPECT_EQ(camera->refCurrentCamPos, Engine::Vector3());
    // Following smooths: after one frame it is between where it was and the target.
    camera->OnPlayerPositionChanged(Engine::Vector3(21.0f, 2.0f, 0.0f));
    const float x = camera->cachedTransform().Position().x;
    EXPECT_GT(x, 20.0f + camera->xPositionModifier);
    EXPECT_LT(x, 21.0f + camera->xPositionModifier);
    EXPECT_EQ(camera->cachedTransform().Position().z, -100.0f);
}

// Smoothing over a frame of zero length could divide by zero, so with time stopped the size must
// stay put and the position must stay finite.
TEST_F(CameraTest, AFrameWithoutScaledTimeLeavesTheSizeAlone) {
    Quabb::CameraController* camera = Camera(16.0f / 9.0f);
    // Init framed the view at about 4.98, so 7 is off the target and the easing has something to
    // do. Without that distance an unchanged size would mean nothing.
    camera->orthographicSize = 7.0f;
    host->SetTimeScale(0.0f);
    host->Step(1.0f / 64.0f);
    camera->OnPlayerPositionChanged(Engine::Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(camera->orthographicSize, 7.0f);
    EXPECT_TRUE(std::isfinite(camera->cachedTransform().Position().x));
    host->SetTimeScale(1.0f);
    // The new time scale reaches the camera through the frame length, so a frame has to run before
    // the next follow can ease the size down from 7.
    host->Step(1.0f / 64.0f);
    camera->OnPlayerPositionChanged(Engine::Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_LT(camera->orthographicSize, 7.0f);
}

// The position change goes through the event queue, so this also checks that the scroller listens
// to it. The spawn sets the x from which the distance is measured: 1 unit * 1/60 s * 3 = 0.05.
TEST_F(RunPartsTest, TheBackgroundScrollsWithTheRunAndTheFrameTime) {
    auto* scroller = Engine::SceneObject::Create("Background")->AddComponent<Quabb::BackgroundUVScroller>();
    scroller->OnPlayerSpawned(Engine::Vector3(0.0f, 0.0f, 0.0f));
    host->Step(1.0f / 60.0f);
    Quabb::EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(scroller->offset.x, 0.05f, 1e-5f);
    EXPECT_EQ(scroller->offset.y, 0.0f);
}

// ---- platforms

std::vector<Quabb::PlatformMiddle*> ActiveMiddles(const Quabb::Platform& platform) {
    // The false leaves out inactive children. Passing true, as the tests do for totals, counts the
    // switched off pieces too.
    return platform.Owner().GetComponentsInChildren<Quabb::PlatformMiddle>(false);
}

// Shrinking switches middle pieces off instead of destroying them: after going from 4 to 2 there
// are still 4 children, of which 2 are active.
TEST_F(RunPartsTest, LayOutBySizeGrowsShrinksAndPlacesTheEnd) {
    Quabb::Platform* platform = AddPlatform(IdOf(PlatformTypes::Standard), 10.0f, 0.0f, 1);
    platform->Size(4);
    EXPECT_EQ(platform->Owner().GetComponentsInChildren<Quabb::PlatformMiddle>(true).size(), 4u);
    EXPECT_EQ(ActiveMiddles(*platform).size(), 4u);
    platform->Size(2);
    EXPECT_EQ(ActiveMiddles(*platform).size(), 2u);
    EXPECT_EQ(platform->Owner().GetComponentsInChildren<Quabb::PlatformMiddle>(true).size(), 4u);
    platform->Size(3);
    const std::vector<Quabb::PlatformMiddle*> middles = ActiveMiddles(*platform);
    ASSERT_EQ(middles.size(), 3u);
    // The start piece fills x 10 to 11, so the middles, one unit wide each, are centred at 11.5,
    // 12.5 and 13.5, and the end piece follows at 14.5. Together that is 3 + 2 = 5 units of
    // length.
    for (std::size_t i = 0; i < middles.size(); ++i)
        EXPECT_FLOAT_EQ(middles[i]->GetTransform().Position().x, 11.5f + static_cast<float>(i));
    EXPECT_FLOAT_EQ(
        platform->Owner().GetComponentInChildren<Quabb::PlatformEnd>()->GetTransform().Position().x, 14.5f);
    EXPECT_FLOAT_EQ(platform->EndOfPlatform.x - platform->StartOfPlatform.x, 5.0f);
}

// Move takes the distance by reference, walks it from the platform's start and leaves in it
// whatever did not fit. With two middles this platform is 4 units long.
TEST_F(RunPartsTest, TheWalkFollowsTheGroundAndElseTheStraightLine) {
    Quabb::Platform* platform = AddPlatform(IdOf(PlatformTypes::Standard), 0.0f, 0.0f, 2);
    float remainder = 1.5f;
    EXPECT_NEAR(platform->Move(remainder).y, 0.0f, 1e-4f);
    EXPECT_EQ(remainder, 0.0f);
    // A raised piece of ground: the walk climbs onto it.
    Engine::SceneObject* bump = Engine::SceneObject::Create("Bump");
    bump->SetLayer(Quabb::Layers::PLATFORM_LAYER);
    // The box is 0.5 high and centred at y 0.25, so its top is at 0.5. It spans x 1.25 to 1.75,
    // which covers the point a walk of 1.5 reaches.
    bump->GetTransform().SetPosition(Engine::Vector3(1.5f, 0.25f, 0.0f));
    bump->AddComponent<Engine::BoxShape2D>()->SetSize(Engine::Vector2(0.5f, 0.5f));
    remainder = 1.5f;
    EXPECT_NEAR(platform->Move(remainder).y, 0.5f, 1e-4f);
    // A walk longer than the platform gives its end and keeps the rest.
    remainder = 5.0f;
    EXPECT_EQ(platform->Move(remainder), platform->EndOfPlatform);
    EXPECT_FLOAT_EQ(remainder, 1.0f);
    // Without ground under it the straight line between the ends is walked.
    Engine::SceneObject* bare = Engine::SceneObject::Create("Bare");
    bare->GetTransform().SetPosition(Engine::Vector3(50.0f, 0.0f, 0.0f));
    auto* plain = bare->AddComponent<Quabb::Platform>();
    // The type and both offsets are set before Size lays the platform out. It has no shape of its
    // own and stands at x 50, away from the ground built above.
    plain->PlatformType = PlatformTypes::Standard;
    plain->StartOfPlatformOffset = Engine::Vector3(0.0f, 0.0f, 0.0f);
    plain->EndOfPlatformOffset = Engine::Vector3(0.0f, 3.0f, 0.0f);
    plain->Size(2);
    remainder = 2.0f;
    // Two units are half of the length of 4, so the height is half of the rise of 3.
    EXPECT_NEAR(plain->Move(remainder).y, 1.5f, 1e-4f);
}

// Each lay-out must keep or move the one loop, not start another. After Size(1) the platform is 3
// units long, so the sound sits at its middle, x 1.5; left over from Size(3) it would be at 2.5.
// Switching the platform off has to silence it.
TEST_F(RunPartsTest, AKindLoopPlaysOncePerPlatformHoweverOftenItIsLaidOut) {
    Quabb::Platform* fan = AddPlatform(IdOf(PlatformTypes::Ventillator), 0.0f, 0.0f, 2);
    fan->Size(3);
    fan->Size(1);
    EXPECT_EQ(PlayingCount("Assets/SFX/platform_vent_loop.wav"), 1);
    const Engine::Vector3 at = fan->LoopSound()->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, 1.5f);
    EXPECT_FLOAT_EQ(at.z, 2.0f);
    EXPECT_EQ(fan->LoopSound()->panLevel(), 1.0f);
    fan->Owner().SetActive(false);
    EXPECT_EQ(PlayingCount("Assets/SFX/platform_vent_loop.wav"), 0);
    AddPlatform(IdOf(PlatformTypes::Standard), 10.0f, 0.0f, 2);
    EXPECT_EQ(PlayingCount("Assets/SFX/platform_electric_loop.wav"), 0);
}

// With the finish at x 0 the sound begins once the player is 10 units before it: not at -11, but
// at -10. Passing the end sets hasFired, and switching the object off and on clears it for the
// next run.
TEST_F(RunPartsTest, TheFinishFiresOnceUntilItIsArmedAgain) {
    Quabb::Platform* finish = AddPlatform(Quabb::TerrainTemplates::FinishID, 0.0f);
    auto* mark = static_cast<Quabb::PlatformCPEnd*>(finish);
    Quabb::EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(-11.0f, 0.0f, 0.0f));
    EXPECT_FALSE(mark->hasSound);
    Quabb::EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(-10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(mark->hasSound);
    Quabb::EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_TRUE(mark->hasFired);
    finish->Owner().SetActive(false);
    finish->Owner().SetActive(true);
    EXPECT_FALSE(mark->hasFired);
}

// The platform keeps handles to its start, end and middle pieces. The list of middles never
// shrinks here, while the active list follows the size.
TEST_F(RunPartsTest, ALayOutKeepsItsPieces) {
    Quabb::Platform* platform = AddPlatform(IdOf(PlatformTypes::Standard), 0.0f, 0.0f, 2);
    platform->Size(4);
    ASSERT_NE(platform->startPlatform.Get(), nullptr);
    ASSERT_NE(platform->endPlatform.Get(), nullptr);
    EXPECT_NE(platform->startPlatform->GetComponent<Quabb::PlatformStart>(), nullptr);
    EXPECT_NE(platform->endPlatform->GetComponent<Quabb::PlatformEnd>(), nullptr);
    EXPECT_EQ(platform->middlePlatforms.size(), 4u);
    EXPECT_EQ(platform->activeMiddlePlatforms.size(), 4u);

    platform->Size(1);
    EXPECT_EQ(platform->middlePlatforms.size(), 4u) << "inactive pieces count among all";
    ASSERT_EQ(platform->activeMiddlePlatforms.size(), 1u);
    // The active pieces are taken from the front of the full list, so a platform of size 1 uses
    // the first middle.
    EXPECT_EQ(platform->activeMiddlePlatforms[0].Get(), platform->middlePlatforms[0].Get());
    for (const auto& piece : platform->activeMiddlePlatforms)
        EXPECT_TRUE(piece->Owner().ActiveInTree());
}

// The button picture and the sound place must belong to this clone. A reference still pointing at
// the template would change or place something outside the platform.
TEST_F(RunPartsTest, TheFinishPressesItsButtonAndTheMarksSoundAtTheirPlace) {
    Quabb::Platform* finish = AddPlatform(Quabb::TerrainTemplates::FinishID, 0.0f);
    auto* mark = static_cast<Quabb::PlatformCPEnd*>(finish);
    Engine::SpriteDrawer* button = mark->butt.Get();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(mark->ButtActive.Get(), nullptr);
    EXPECT_TRUE(button->Owner().GetTransform().IsChildOf(finish->Owner().GetTransform())) << "the clone's own";
    // The raised picture is remembered before any event, so the test can tell later that re-arming
    // brings back exactly this one.
    Engine::Sprite* up = button->GetSprite();
    EXPECT_NE(up, mark->ButtActive.Get());

    ASSERT_NE(mark->SoundTransform.Get(), nullptr);
    // Moving the mark off its usual place shows that the sound follows the transform as it is when
    // the sound starts.
    mark->SoundTransform->SetLocalPosition(Engine::Vector3(0.5f, 0.25f, 0.0f));
    Quabb::EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(-10.0f, 0.0f, 0.0f));
    ASSERT_TRUE(mark->Sound());
    const Engine::Vector3 heard = mark->Sound()->GetTransform().Position();
    const Engine::Vector3 place = mark->SoundTransform->Position();
    EXPECT_FLOAT_EQ(heard.x, place.x);
    EXPECT_FLOAT_EQ(heard.y, place.y);
    EXPECT_EQ(button->GetSprite(), up) << "not pressed before the end";

    Quabb::EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(button->GetSprite(), mark->ButtActive.Get());
    finish->Owner().SetActive(false);
    finish->Owner().SetActive(true);
    EXPECT_EQ(button->GetSprite(), up) << "re-armed with the button up";

    Quabb::Platform* start = AddPlatform(Quabb::TerrainTemplates::StartID, 20.0f);
    auto* checkpoint = start->Owner().GetComponent<Quabb::PlatformCPStart>();
    ASSERT_NE(checkpoint, nullptr);
    ASSERT_NE(checkpoint->SoundTransform.Get(), nullptr);
    EXPECT_TRUE(checkpoint->SoundTransform->IsChildOf(start->Owner().GetTransform()));
    checkpoint->SoundTransform->SetLocalPosition(Engine::Vector3(1.0f, 0.5f, 0.0f));
    Quabb::EventQueue::NotifyOnLevelStarted(0);
    ASSERT_TRUE(checkpoint->Sound());
    EXPECT_FLOAT_EQ(checkpoint->Sound()->GetTransform().Position().x, checkpoint->SoundTransform->Position().x);
    EXPECT_FLOAT_EQ(checkpoint->Sound()->GetTransform().Position().y, checkpoint->SoundTransform->Position().y);
}

// Step reports each crossing once. Armed at 100, the window wakes by 86 and sleeps by 116; the
// steps at 100 and 120 report nothing, although the player is still past the edge.
TEST(ActivityWindowTest, WakesAtTheLeftEdgeAndSleepsAtTheRight) {
    struct Case {
        float x;
        bool wake, sleep;
    };
    Quabb::ActivityWindow window;
    window.Arm(100.0f);
    const Case walk[] = {{80.0f, false, false},
                         {86.0f, true, false},
                         {100.0f, false, false},
                         {116.0f, false, true},
                         {120.0f, false, false}};
    for (const Case& c : walk) {
        const Quabb::ActivityWindow::Crossing crossing = window.Step(c.x);
        EXPECT_EQ(crossing.wake, c.wake) << c.x;
        EXPECT_EQ(crossing.sleep, c.sleep) << c.x;
    }
    // A spawn beyond the window wakes and sleeps it in the same step.
    window.Rearm();
    const Quabb::ActivityWindow::Crossing beyond = window.Step(200.0f);
    EXPECT_TRUE(beyond.wake);
    EXPECT_TRUE(beyond.sleep);
}

} // namespace
} // namespace GameTests
