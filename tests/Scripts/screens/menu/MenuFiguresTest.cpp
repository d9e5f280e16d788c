// The menu's figures: the path figure's jump and accessory, the panels' figure variants.

#include "MenuFixture.h"

#include "Engine/render/StateAnimator.h"
#include "Scripts/player/PlayerAnimatorController.h"
#include "Scripts/screens/menu/MainMenuPlayer.h"
#include "Scripts/screens/menu/MenuSelectorPlayer.h"

#include <set>

namespace GameTests {
namespace {

using Quabb::MainMenuPlayer;
using Quabb::MenuSelectorPlayer;

// Which accessory index is shown; -1 for none, -2 for more than one.
int ShownAccessory(const Quabb::AccessoryGroups& accessories) {
    // `shown` holds a group index, so several active objects in one group still count as one
    // accessory: two in group 1 give 1, while one in group 1 and one in group 2 give -2.
    int shown = -1;
    for (std::size_t i = 0; i < accessories.size(); ++i) {
        for (const Engine::Ref<Engine::SceneObject>& ref : accessories[i]) {
            if (ref.Get() == nullptr || !ref.Get()->OwnActive()) continue;
            if (shown != -1 && shown != static_cast<int>(i)) return -2;
            shown = static_cast<int>(i);
        }
    }
    return shown;
}

class MenuFiguresTest : public MenuFixture {
protected:
    // Reads `controller`, which stays null until `Build` has run, so each test must build the
    // scene before asking for the figure.
    MenuSelectorPlayer& PathFigure() {
        return *controller->PlayerQuabb.Get()->Owner().GetComponent<MenuSelectorPlayer>();
    }
};

TEST_F(MenuFiguresTest, ThePathFigureWearsANewAccessoryAtOnceAndNoneForAnIndexOutsideTheList) {
    // The index is written before `Build`, so the first check covers what the figure puts on while
    // the scene is set up. The later writes are checked without a step between, which is what "at
    // once" means here.
    Quabb::QuabbDataController::AccessoriesIndex(2);
    Build(3);
    MenuSelectorPlayer& figure = PathFigure();
    ASSERT_FALSE(figure.Accessories.empty());
    EXPECT_EQ(ShownAccessory(figure.Accessories), 2);
    Quabb::QuabbDataController::AccessoriesIndex(4);
    EXPECT_EQ(ShownAccessory(figure.Accessories), 4);
    // The nearest index past each end of the list: -1 and the size itself.
    for (int outside : {-1, static_cast<int>(figure.Accessories.size())}) {
        Quabb::QuabbDataController::AccessoriesIndex(outside);
        EXPECT_EQ(ShownAccessory(figure.Accessories), -1) << outside;
    }
}

TEST_F(MenuFiguresTest, ThePathFigureJumpsDuringAHopAndStandsAfterIt) {
    Complete(0);
    Build(3);
    Engine::StateAnimator* animator = PathFigure().AnimatorComponent.Get();
    ASSERT_NE(animator, nullptr);
    const int jumpTime = Quabb::PlayerAnimatorController::JumpTimeHash();
    Tap(0);
    StepSeconds(0.25f);
    // A quarter of a second in, the parameter is expected near 0.5. Another 0.4 s makes 0.65 s in
    // all, when the hop must be over and the parameter back at -1.
    EXPECT_NEAR(animator->FloatParameter(jumpTime), 0.5f, 0.05f);
    EXPECT_EQ(animator->CurrentStateName(), "Jump");
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(animator->FloatParameter(jumpTime), -1.0f);
    // The parameter is checked before this step and the state after it, so the animator has a
    // frame to leave "Jump".
    Step();
    EXPECT_NE(animator->CurrentStateName(), "Jump");
}

TEST_F(MenuFiguresTest, ThePathFigureIdlesInAChangingPose) {
    Build(2);
    Engine::StateAnimator* animator = PathFigure().AnimatorComponent.Get();
    const int idle = MenuSelectorPlayer::IdleAnimHash();
    // A set drops repeats, so a size above 1 after twelve samples proves at least two different
    // poses, whichever they are.
    std::set<int> seen;
    for (int second = 0; second < 12; ++second) {
        StepSeconds(1.0f);
        const int pose = animator->GetInteger(idle);
        EXPECT_GE(pose, 0);
        EXPECT_LT(pose, 6);
        seen.insert(pose);
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(MenuFiguresTest, ThePanelsFigureComesBackToTheFirstVariantAfterOneClickPerVariant) {
    MainMenuPlayer* player = MainMenuPlayer::Instance();
    ASSERT_NE(player, nullptr);
    const int variants = static_cast<int>(player->animators.size());
    ASSERT_GT(variants, 1);
    EXPECT_EQ(player->currentAnimatorIndex(), 0);
    player->OnFormChangeClick();
    EXPECT_EQ(player->currentAnimatorIndex(), 1);
    EXPECT_TRUE(player->animators[1].Get()->Owner().OwnActive());
    EXPECT_FALSE(player->animators[0].Get()->Owner().OwnActive());
    // One click was made above, so starting at 1 adds `variants` - 1 more. With three variants the
    // index goes 0, 1, 2, 0.
    for (int i = 1; i < variants; ++i)
        player->OnFormChangeClick();
    EXPECT_EQ(player->currentAnimatorIndex(), 0);
    EXPECT_TRUE(player->animators[0].Get()->Owner().OwnActive());
    // The variant that comes back must not be caught in a jump: -1 is also the value the path
    // figure has after its hop.
    EXPECT_FLOAT_EQ(
        player->currentAnim.Get()->FloatParameter(Quabb::PlayerAnimatorController::JumpTimeHash()), -1.0f);
}

TEST_F(MenuFiguresTest, ThePanelsFigureWearsTheChosenAccessoryOnEveryVariant) {
    Quabb::QuabbDataController::AccessoriesIndex(1);
    MainMenuPlayer* player = MainMenuPlayer::Instance();
    ASSERT_FALSE(player->Accessories.empty());
    EXPECT_EQ(ShownAccessory(player->Accessories), 1);
    // Each accessory has one object per variant. `ShownAccessory` treats them as one group, so it
    // cannot tell a missing one, and the group's size is checked separately.
    EXPECT_EQ(player->Accessories[1].size(), player->animators.size());
    Quabb::QuabbDataController::AccessoriesIndex(99);
    EXPECT_EQ(ShownAccessory(player->Accessories), -1);
}

} // namespace
} // namespace GameTests
