// The main menu's button row: the endless button's threshold, the panel opened in the menu's
// place and the way back, the buttons held while a lock opens, and the themed button and its
// gradient.

#include "MenuFixture.h"

#include "Engine/loop/Time.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/ui/PushButton.h"
#include "Engine/ui/VertexStream.h"
#include "ExternalShared/runtime/loading/LoadingHandler.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "Scripts/screens/IGUI.h"
#include "Scripts/screens/QuabbButton.h"
#include "Scripts/screens/UIGradient.h"
#include "Scripts/screens/menu/MainMenuGUI.h"

#include <functional>

namespace GameTests {
namespace {

using Quabb::UI::MainMenuGUI;

// A panel opened from the menu, with the close action the menu hands it.
class StandInPanel : public Engine::Behaviour, public Quabb::UI::IGUI {
public:
    int shows = 0;
    int hides = 0;
    // Empty until the menu hands over its close function; the test calls it in place of a close
    // button.
    std::function<void()> OnCloseAction;
    void Show() override { ++shows; }
    void Hide() override { ++hides; }
};

class MainMenuGUITest : public MenuFixture {
protected:
    // Creates and shows a menu at each call. The endless button is decided when the menu is shown,
    // so a test has to store its progress before it calls this.
    MainMenuGUI& Menu() {
        MainMenuGUI* menu = MainMenuGUI::CreateGUI(MainMenuGUI::TemplatePath);
        menu->ShowGUI(false);
        return *menu;
    }
    static bool EndlessShown(MainMenuGUI& menu) { return menu.EndlessModeRT.Get()->Owner().OwnActive(); }
};

struct EndlessCase {
    int completed;
    bool shown;
};

class EndlessButtonTest : public MainMenuGUITest, public ::testing::WithParamInterface<EndlessCase> {};

TEST_P(EndlessButtonTest, IsOfferedOnceMoreThanThirtyMapsAreDone) {
    // Complete takes the index of the last finished map, counted from zero, hence the minus one:
    // 30 maps are the indices 0 to 29.
    Complete(GetParam().completed - 1);
    EXPECT_EQ(EndlessShown(Menu()), GetParam().shown);
}

// The two values stand on either side of the limit: 30 finished maps are not enough, 31 are.
INSTANTIATE_TEST_SUITE_P(Completions, EndlessButtonTest,
                         ::testing::Values(EndlessCase{30, false}, EndlessCase{31, true}),
                         [](const ::testing::TestParamInfo<EndlessCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // count and the word are joined without a space, as in "30Maps".
                             return std::to_string(info.param.completed) + "Maps";
                         });

TEST_F(MainMenuGUITest, APanelOpenedFromTheMenuTakesItsPlaceAndGivesItBackWithTheShowHookRunAgain) {
    MainMenuGUI& menu = Menu();
    Step(30);
    // The button has to be hidden first. Otherwise finding it visible at the end would not show
    // that the menu looked at the progress again.
    ASSERT_FALSE(EndlessShown(menu));
    auto* panel = Engine::SceneObject::Create("Panel")->AddComponent<StandInPanel>();
    // The menu passes its close function to the lambda, which stores it in the panel. Calling it
    // later hides the panel and brings the menu back, so the panel needs to know nothing about the
    // menu.
    menu.OpenInPlace(
        *panel, [panel](std::function<void()> close) { panel->OnCloseAction = std::move(close); }, true);
    EXPECT_FALSE(menu.isActive());
    EXPECT_EQ(panel->shows, 1);
    ASSERT_TRUE(panel->OnCloseAction);

    // Progress made while the panel is open shows when the menu is back.
    Complete(30);
    // Index 30 is the 31st map, just over the limit, so the endless button has to appear when the
    // menu returns.
    panel->OnCloseAction();
    EXPECT_EQ(panel->hides, 1);
    EXPECT_TRUE(menu.isActive());
    EXPECT_TRUE(EndlessShown(menu));
}

TEST_F(MainMenuGUITest, TheButtonsDoNothingWhileALockOpens) {
    Complete(1);
    // The path is built after the progress is stored and before the menu is created, because the
    // play button can be used only when there are maps.
    Build(4);
    MainMenuGUI& menu = Menu();
    Step(30);
    Engine::PushButton* play = menu.PlayButton.Get();
    ASSERT_TRUE(play->IsInteractable());

    Quabb::EventQueue::NotifyOnUnlockAnimationStarted(2);
    EXPECT_FALSE(play->IsInteractable());
    // Pressing the button while it is held must have no effect at all: no loading starts now, and
    // the same press works once the lock is open.
    play->Press();
    EXPECT_FALSE(LoadingHandler::IsLoading());

    Quabb::EventQueue::NotifyOnUnlockAnimationFinished(2);
    EXPECT_TRUE(play->IsInteractable());
    play->Press();
    EXPECT_TRUE(LoadingHandler::IsLoading());
    // Play starts the map chosen on the path, so the level has to match the path controller's
    // current choice.
    EXPECT_EQ(Quabb::AppController::CurrentLevel, controller->newMapID);
}

TEST_F(MainMenuGUITest, PlayIsOffWithoutMaps) {
    Build(0);
    EXPECT_FALSE(Menu().PlayButton.Get()->IsInteractable());
}

TEST_F(MainMenuGUITest, TheMenuStepsAsideBeforeASceneChange) {
    MainMenuGUI& menu = Menu();
    // No frame is stepped after the event: the menu has to be inactive by the time the
    // notification returns.
    Quabb::EventQueue::NotifyOnBeforeSceneChange(5);
    EXPECT_FALSE(menu.isActive());
}

class QuabbButtonTest : public MenuFixture {
protected:
    Quabb::UI::QuabbButton& MakeButton() {
        Engine::SceneObject* object = Engine::SceneObject::Create("Button", Engine::TransformKind::Rect);
        auto* button = object->AddComponent<Quabb::UI::QuabbButton>();
        button->Initialize();
        return *button;
    }
};

TEST_F(QuabbButtonTest, ASecondPulseDuringOneIsIgnoredAndThePulseRunsWhileTheGameStandsStill) {
    Quabb::UI::QuabbButton& button = MakeButton();
    // A factor of 0 stops the game clock, so the pulse can only move on unscaled time. The factor
    // is global, and the test removes it under the same number at the end so that it does not
    // reach later tests.
    GameManager::AddTimeScaleModifier(99, 0.0f);
    button.PulseOnce();
    StepSeconds(0.25f);
    const float top = button.GetTransform().LocalScale().x;
    EXPECT_NEAR(top, 1.2f, 0.01f);
    // Sent at the top of the first pulse, where a restart would be easiest to notice.
    button.PulseOnce();
    // This is 0.55 s after the first pulse but only 0.3 s after the second call. If that call had
    // started a new pulse, the button would still be pulsing and close to its full 1.2.
    StepSeconds(0.3f);
    EXPECT_FALSE(button.IsPulsing());
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 1.0f, 0.01f);
    GameManager::RemoveTimeScaleModifier(99);
}

TEST_F(QuabbButtonTest, TheClickActionRunsWhenSet) {
    Quabb::UI::QuabbButton& button = MakeButton();
    // Clicks before an action is set, which has to pass without calling an empty function.
    button.OnClick();
    int clicks = 0;
    button.SetOnClickAction([&clicks] { ++clicks; });
    button.OnClick();
    EXPECT_EQ(clicks, 1);
}

class UIGradientTest : public MenuFixture {
protected:
    // A 100 x 50 rectangle around its centre, with a vertex at its bottom and one at its top.
    Quabb::UI::UIGradient& Gradient() {
        Engine::SceneObject* object = Engine::SceneObject::Create("Graphic", Engine::TransformKind::Rect);
        // The size matches the vertices made by Stream: 100 x 50 around the centre reaches from
        // -50 to 50 across and from -25 to 25 in height.
        object->GetRectangleTransform()->SetSizeDelta({100.0f, 50.0f});
        return *object->AddComponent<Quabb::UI::UIGradient>();
    }
    static Engine::VertexStream Stream(Engine::Color32 color) {
        Engine::VertexStream stream;
        stream.AddVertex({-50.0f, -25.0f, 0.0f}, color, {});
        stream.AddVertex({50.0f, 25.0f, 0.0f}, color, {});
        return stream;
    }
};

TEST_F(UIGradientTest, BothColoursWhiteLeaveTheGraphicAsItIs) {
    Quabb::UI::UIGradient& gradient = Gradient();
    // The channels all differ, so a swapped or scaled channel would show up. No gradient colour is
    // set, which leaves the component at its defaults.
    Engine::VertexStream stream = Stream({200, 100, 50, 255});
    gradient.RewriteMesh(stream);
    for (const Engine::UiVertex& v : stream.Vertices()) {
        EXPECT_EQ(v.color.r, 200);
        EXPECT_EQ(v.color.g, 100);
        EXPECT_EQ(v.color.b, 50);
        EXPECT_EQ(v.color.a, 255);
    }
}

TEST_F(UIGradientTest, AtAngleZeroTheSecondColourIsAtTheBottomAndTheFirstAtTheTop) {
    Quabb::UI::UIGradient& gradient = Gradient();
    gradient.m_color1 = Engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    gradient.m_color2 = Engine::Color{0.0f, 0.0f, 1.0f, 1.0f};
    // The vertices are white so that the result is the gradient's own colour: blue for vertex 0 at
    // y = -25 and red for vertex 1 at y = 25.
    Engine::VertexStream stream = Stream({255, 255, 255, 255});
    gradient.RewriteMesh(stream);
    EXPECT_EQ(stream.GetVertex(0).color.b, 255);
    EXPECT_EQ(stream.GetVertex(0).color.r, 0);
    EXPECT_EQ(stream.GetVertex(1).color.r, 255);
    EXPECT_EQ(stream.GetVertex(1).color.b, 0);
}

} // namespace
} // namespace GameTests
