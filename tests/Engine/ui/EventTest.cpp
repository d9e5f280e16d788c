/*
 * Drives the interface with simulated touches and checks what reaches buttons, sliders, scroll
 * views and scroll bars. The tests place boxes on a 200 x 100 surface, step the host so that they
 * are drawn, then send touches or ask the event router directly for its hits. Results are read
 * from click counters, recorded event names and the controls' own state. Later tests clone
 * controls and check that the copies refer to their own parts, and a second fixture adds a scroll
 * view with content taller than itself.
 */
#include "Engine/UiTestSupport.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/render/Camera.h"
#include "Engine/ui/EventTargets.h"
#include "Engine/ui/InterfaceGroup.h"
#include "Engine/ui/PushButton.h"
#include "Engine/ui/ScrollBar.h"
#include "Engine/ui/ScrollView.h"
#include "Engine/ui/ValueSlider.h"

#include <gmock/gmock.h>

namespace UiTests {
namespace {

using Engine::Color;

// Gives each test a fresh surface and router on top of the base fixture, whose SetUp has to run
// first.
class EventTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        surface = MakeSurface(200, 100);
        router = MakeRouter();
    }
    // Makes a white picture that can be hit and puts a button on it. The listener keeps the bare
    // counter pointer, so the counter must outlive every click the button can get; a cloned button
    // counts into the same one.
    Engine::PushButton* Button(float x, float y, float w, float h, int* clicks,
                               const std::string& name = "Button") {
        Engine::Image* image = ImageBox(surface->GetTransform(), x, y, w, h, Color::White(), name);
        auto* button = image->Owner().AddComponent<Engine::PushButton>();
        button->AddClickListener([clicks] { ++*clicks; });
        return button;
    }
    Engine::Surface* surface = nullptr;
    Engine::EventRouter* router = nullptr;
};

// Notes every pointer event it gets.
class Listener : public Engine::Behaviour,
                 public Engine::IPointerDownTarget,
                 public Engine::IPointerUpTarget,
                 public Engine::IPointerClickTarget,
                 public Engine::IPointerEnterTarget,
                 public Engine::IPointerExitTarget {
public:
    // Kept in order of arrival, since the tests check the sequence as well as the set of events.
    std::vector<std::string> events;
    int lastClickCount = 0;
    void OnPointerDown(Engine::PointerData&) override { events.push_back("down"); }
    void OnPointerUp(Engine::PointerData&) override { events.push_back("up"); }
    void OnPointerClick(Engine::PointerData& data) override {
        events.push_back("click");
        // The count is part of the event data and is read during the call; it tells a single tap
        // from a double one.
        lastClickCount = data.clickCount;
    }
    void OnPointerEnter(Engine::PointerData&) override { events.push_back("enter"); }
    void OnPointerExit(Engine::PointerData&) override { events.push_back("exit"); }
};

TEST_F(EventTest, ATapOnAButtonGivesOneClick) {
    int clicks = 0;
    Button(10, 10, 50, 30, &clicks);
    host->Step(1.0f / 60.0f); // drawn once, so it has a depth
    touches.Tap({30, 20});
    EXPECT_EQ(clicks, 1);
    // Further frames without a touch must not repeat the click.
    touches.Step(5);
    EXPECT_EQ(clicks, 1);
    touches.Tap({150, 80}); // beside it
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, APressReleasedOverAnotherObjectClicksNothing) {
    int firstClicks = 0, secondClicks = 0;
    Engine::PushButton* first = Button(10, 10, 50, 30, &firstClicks, "First");
    Button(100, 10, 50, 30, &secondClicks, "Second");
    Listener* notes = ImageBox(surface->GetTransform(), 10, 60, 50, 30, Color::White(), "Plain")
                          ->Owner()
                          .AddComponent<Listener>();
    host->Step(1.0f / 60.0f);
    touches.Down({30, 20});
    touches.Step();
    // Proves that the press had landed, so the missing click below is due to where the finger was
    // lifted.
    EXPECT_EQ(first->State(), Engine::ControlState::Pressed);
    touches.Move({120, 20});
    touches.Step();
    touches.Up({120, 20});
    touches.Step();
    EXPECT_EQ(firstClicks, 0);
    EXPECT_EQ(secondClicks, 0);
    EXPECT_NE(first->State(), Engine::ControlState::Pressed);

    // A handler pressed and released elsewhere hears its down and up, and no click.
    touches.Drag({30, 70}, {120, 70}, 2);
    // The exit comes before the up because the finger leaves the box first. The up still goes to
    // the object that was pressed, but a click needs the release over it too.
    EXPECT_THAT(notes->events, ::testing::ElementsAre("enter", "down", "exit", "up"));
    EXPECT_EQ(secondClicks, 0);
}

TEST_F(EventTest, EventsGoUpTheHierarchyToTheNearestHandler) {
    Engine::Image* outer = ImageBox(surface->GetTransform(), 0, 0, 100, 100, Color::White(), "Outer");
    Listener* notes = outer->Owner().AddComponent<Listener>();
    Engine::Image* inner = ImageBox(outer->GetTransform(), 10, 10, 20, 20, Color::White(), "Inner");
    host->Step(1.0f / 60.0f);
    touches.Tap({15, 15});
    // The inner picture is what the finger hits, at (15, 15) within its 10 to 30 square, but it
    // has no handler, so its parent hears the events. The exit comes last, as the pointer goes
    // away with the touch.
    EXPECT_THAT(notes->events, ::testing::ElementsAre("enter", "down", "up", "click", "exit"));
    (void)inner;
}

TEST_F(EventTest, TwoQuickTapsCountTwoClicks) {
    struct Case {
        float gap;
        int count;
    };
    Engine::Image* target = ImageBox(surface->GetTransform(), 0, 0, 100, 100, Color::White(), "Target");
    Listener* notes = target->Owner().AddComponent<Listener>();
    host->Step(1.0f / 60.0f);
    // The two gaps lie on either side of the limit for a repeated click: 0.25 s still joins the
    // taps, 0.35 s starts a new count.
    for (const Case& c : {Case{0.25f, 2}, Case{0.35f, 1}}) {
        // Separates the rounds. Without the pause the first tap of a round could join the taps of
        // the round before and raise its count.
        touches.Wait(1.0f);
        touches.Tap({15, 15});
        touches.Wait(c.gap - 1.0f / 60.0f);
        touches.Tap({15, 15});
        EXPECT_EQ(notes->lastClickCount, c.count) << c.gap;
    }
}

TEST_F(EventTest, OnlyRaycastTargetsAreHitDeepestFirst) {
    ImageBox(surface->GetTransform(), 0, 0, 100, 100, Color::White(), "Back");
    Engine::Image* middle = ImageBox(surface->GetTransform(), 10, 10, 50, 50, Color::White(), "Middle");
    Engine::Image* front = ImageBox(middle->GetTransform(), 5, 5, 20, 20, Color::White(), "Front");
    Engine::Image* ghost = ImageBox(surface->GetTransform(), 0, 0, 100, 100, Color::White(), "Ghost");
    // Ghost and Hidden cover the point and are made after the others, so they would show up among
    // the hits if either were not skipped. One is left out by its own flag, the other by its
    // group.
    ghost->SetRaycastTarget(false);
    Engine::Image* hidden = ImageBox(surface->GetTransform(), 0, 0, 100, 100, Color::White(), "Hidden");
    hidden->Owner().AddComponent<Engine::InterfaceGroup>()->SetBlocksRaycasts(false);
    host->Step(1.0f / 60.0f);

    Engine::PointerData data;
    // Inside all the boxes: Front starts at 10 + 5 = 15 on both axes and reaches to 35.
    data.position = {20, 20};
    std::vector<Engine::HitRecord> hits;
    router->RaycastAll(data, hits);
    std::vector<std::string> names;
    for (const Engine::HitRecord& hit : hits)
        names.push_back(hit.gameObject.Get()->Name());
    EXPECT_THAT(names, ::testing::ElementsAre("Front", "Middle", "Back"));
    (void)front;

    // Over nothing: no hits, and the pointer is not over the interface.
    data.position = {150, 80};
    // The list still holds the three earlier hits, so an empty result also shows that RaycastAll
    // clears what it is given.
    router->RaycastAll(data, hits);
    EXPECT_TRUE(hits.empty());
}

// The picture on the lower surface is made last, so the order of creation cannot be what puts the
// upper one first; its sorting order of 10 does.
TEST_F(EventTest, HitsSortByRaycasterPriorityFirst) {
    Engine::Surface* upper = MakeSurface(200, 100, 10, "Upper");
    ImageBox(upper->GetTransform(), 0, 0, 100, 100, Color::White(), "OnUpper");
    ImageBox(surface->GetTransform(), 0, 0, 100, 100, Color::White(), "OnLower");
    host->Step(1.0f / 60.0f);
    Engine::PointerData data;
    data.position = {20, 20};
    std::vector<Engine::HitRecord> hits;
    router->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.Get()->Name(), "OnUpper");
    EXPECT_EQ(hits[0].sortingOrder, 10);
}

// A raycaster seen through a camera that hits its own object wherever the pointer is.
class CameraRaycaster : public Engine::Raycaster {
public:
    // Left unset on one object in the mask test, to stand for a raycaster that has no camera.
    Engine::Ref<Engine::Camera> camera;
    void Raycast(const Engine::PointerData&, std::vector<Engine::HitRecord>& results) override {
        Engine::HitRecord hit;
        hit.gameObject = &Owner();
        hit.module = this;
        results.push_back(hit);
    }
    Engine::Camera* EventCamera() const override { return camera.Get(); }
};

TEST_F(EventTest, ACameraDeliversPointersOnlyToTheLayersOfItsEventMask) {
    // Takes the fixture's surface out of play, so that only the two raycasters made below can add
    // hits.
    surface->Owner().SetActive(false);
    Engine::Camera* camera = SceneObject::Create("Camera")->AddComponent<Engine::Camera>();
    SceneObject* object = SceneObject::Create("Seen");
    object->SetLayer(5);
    object->AddComponent<CameraRaycaster>()->camera = camera;
    SceneObject::Create("Unseen")->AddComponent<CameraRaycaster>(); // no camera: never masked
    Engine::PointerData data;
    std::vector<Engine::HitRecord> hits;

    struct Case {
        std::uint32_t mask;
        std::size_t hits;
    };
    // The object seen through the camera is on layer 5, so it counts only when bit 5 is set. The
    // other one counts in every row: mask 1 << 4 drops the first and leaves 1, and so does mask 0.
    const Case cases[] = {{0xFFFFFFFFu, 2}, {1u << 5, 2}, {1u << 4, 1}, {0u, 1}};
    for (const Case& c : cases) {
        camera->SetEventMask(c.mask);
        router->RaycastAll(data, hits);
        EXPECT_EQ(hits.size(), c.hits) << std::hex << c.mask;
    }
}

TEST_F(EventTest, ThePointerIsOverTheInterfaceByFingerIdWhileItsTouchLasts) {
    ImageBox(surface->GetTransform(), 0, 0, 50, 50, Color::White(), "Panel");
    host->Step(1.0f / 60.0f);
    touches.Down({10, 10}, 3);
    // This finger is down as well but beside the panel, so the answer must depend on where each
    // finger is and not merely on whether it touches.
    touches.Down({150, 80}, 7);
    touches.Step();
    EXPECT_TRUE(router->IsPointerOverObject(3));
    EXPECT_FALSE(router->IsPointerOverObject(7));
    // Finger 0 never touched, and an unknown id counts as not over anything.
    EXPECT_FALSE(router->IsPointerOverObject(0));
    touches.Up({10, 10}, 3);
    touches.Step();
    // The finger is lifted over the panel, so only the end of its touch can change the answer.
    EXPECT_FALSE(router->IsPointerOverObject(3));
}

TEST_F(EventTest, AButtonClonedWhilePressedCopiesItsSettingsAndStartsUnpressed) {
    int clicks = 0;
    Engine::PushButton* button = Button(10, 10, 50, 30, &clicks);
    const Color pressedTint{0.2f, 0.3f, 0.4f, 1.0f};
    button->Colors().pressed = pressedTint;
    host->Step(1.0f / 60.0f);
    touches.Down({30, 20});
    touches.Step();
    ASSERT_EQ(button->State(), Engine::ControlState::Pressed);

    // Copied in the middle of a press: the colours come along, but the pressed state belongs to
    // the touch on the original and must not, or the copy would stay pressed with no finger to
    // release it.
    Engine::PushButton* copy = Engine::Instantiate(*button, &surface->GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->State(), Engine::ControlState::Normal);
    EXPECT_EQ(button->State(), Engine::ControlState::Pressed);
    EXPECT_EQ(copy->Colors().pressed, pressedTint);

    touches.Up({30, 20});
    touches.Step();
    // The release belongs to the original, which was pressed, even though the copy now lies in the
    // same place.
    EXPECT_EQ(clicks, 1);
    // The copy lies on top, so it takes the next tap, with the click listener it copied.
    touches.Tap({30, 20});
    // Both listeners add to the same counter, so this second click is the copy's.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button->State(), Engine::ControlState::Normal);
}

// References that point inside the copied tree must lead to the copied objects. If they still led
// to the originals, pressing the copy would tint the original's picture and navigation would jump
// to the other row.
TEST_F(EventTest, AClonedButtonTintsAndNavigatesAmongItsOwnParts) {
    // A row of two buttons, each tinting its own child picture, neighbours of each other.
    SceneObject& row = Box(surface->GetTransform(), 0, 0, 200, 100, "Row")->Owner();
    const auto button = [&](float x) {
        RectangleTransform* rect = Box(row.GetTransform(), x, 10, 50, 30, "Button");
        auto* control = rect->Owner().AddComponent<Engine::PushButton>();
        control->SetTargetVisual(ImageBox(*rect, 0, 0, 50, 30, Color::White(), "Picture"));
        return control;
    };
    Engine::PushButton* left = button(10);
    Engine::PushButton* right = button(100);
    left->SetNavigateRight(right);
    right->SetNavigateLeft(left);
    const Color pressedTint{0.2f, 0.3f, 0.4f, 1.0f};
    left->Colors().pressed = pressedTint;

    // The whole row is copied, since pictures and neighbours can be matched to their copies only
    // when they lie inside what is cloned.
    SceneObject* copy = Engine::Instantiate(row, &surface->GetTransform());
    ASSERT_NE(copy, nullptr);
    const std::vector<Engine::PushButton*> copies = copy->GetComponentsInChildren<Engine::PushButton>(true);
    ASSERT_EQ(copies.size(), 2u);
    Engine::PushButton* copyLeft = copies[0];
    Engine::PushButton* copyRight = copies[1];
    ASSERT_NE(copyLeft->TargetVisual(), nullptr);
    EXPECT_NE(copyLeft->TargetVisual(), left->TargetVisual());
    // Being different from the original picture is not enough: it must be the child of this very
    // button.
    EXPECT_EQ(copyLeft->TargetVisual()->Owner().GetTransform().Parent(), &copyLeft->Owner().GetTransform());
    EXPECT_EQ(copyLeft->NavigateRight(), copyRight);
    EXPECT_EQ(copyRight->NavigateLeft(), copyLeft);

    // The copy lies on top, so the press is the copy's.
    host->Step(1.0f / 60.0f);
    touches.Down({30, 20});
    touches.Step();
    ASSERT_EQ(copyLeft->State(), Engine::ControlState::Pressed);
    EXPECT_EQ(left->State(), Engine::ControlState::Normal);
    // The tint goes to the renderer's colour, and the original's picture beside it has to stay
    // white.
    EXPECT_EQ(copyLeft->TargetVisual()->Renderer().GetColor(), pressedTint);
    EXPECT_EQ(left->TargetVisual()->Renderer().GetColor(), Color::White());
}

TEST_F(EventTest, AGroupThatIsNotInteractableDisablesItsButtons) {
    int clicks = 0;
    Engine::PushButton* button = Button(10, 10, 50, 30, &clicks);
    auto* group = surface->Owner().AddComponent<Engine::InterfaceGroup>();
    host->Step(1.0f / 60.0f);
    group->SetInteractable(false);
    // Checked without a frame in between: the button's state follows its group at once.
    EXPECT_EQ(button->State(), Engine::ControlState::Disabled);
    touches.Tap({30, 20});
    EXPECT_EQ(clicks, 0);
    // Switching the group back on must restore the button fully, with no trace of the tap it
    // ignored.
    group->SetInteractable(true);
    touches.Tap({30, 20});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, ASliderTellsItsListenersOnlyOfRealChanges) {
    SceneObject* object = &Box(surface->GetTransform(), 0, 0, 100, 20, "Slider")->Owner();
    // Gives the touches something to hit, as the slider component has no picture of its own here.
    object->AddComponent<Engine::Image>();
    auto* slider = object->AddComponent<Engine::ValueSlider>();
    std::vector<float> heard;
    // A listener that writes the value back, as a settings screen does: no loop.
    slider->AddValueListener([&](float v) {
        heard.push_back(v);
        // Writes the value that is already set, so it counts as no change. If every write were
        // told, this would call itself without end.
        slider->SetValue(v);
    });
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValue(7.0f); // clamped to 1
    slider->SetValue(1.0f);
    // Moves the value from 1 to 0.2 in silence, which sets up the rounding step below.
    slider->SetValueWithoutNotify(0.2f);
    EXPECT_THAT(heard, ::testing::ElementsAre(0.5f, 1.0f));
    slider->SetWholeNumbers(true); // 0.2 rounds to 0: a change
    EXPECT_THAT(heard, ::testing::ElementsAre(0.5f, 1.0f, 0.0f));

    // With whole numbers still on, the drag could give only 0 or 1 and the quarter values below
    // would be lost.
    slider->SetWholeNumbers(false);
    host->Step(1.0f / 60.0f);
    heard.clear();
    touches.Drag({25, 10}, {75, 10}, 5);
    ASSERT_FALSE(heard.empty());
    // The press alone already moves the value: x = 25 on a slider 100 wide is 0.25, and the drag
    // ends at 75, or 0.75.
    EXPECT_NEAR(heard.front(), 0.25f, 0.01f);
    EXPECT_NEAR(slider->Value(), 0.75f, 0.01f);
}

// Adds a vertical scroll view to the surface. Its content is 200 tall in a view of 50, so 150 can
// be scrolled: anchored y runs from 0 at the top to 150 at the bottom, while the normalised
// position runs from 1 down to 0.
class ScrollTest : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        // A 100 x 50 view at (50, 25) showing a 100 x 200 column whose top starts at the view's top.
        view = Box(surface->GetTransform(), 50, 25, 100, 50, "View");
        // The view needs a picture for touches to land on, since the content has none.
        view->Owner().AddComponent<Engine::Image>()->SetColor({0, 0, 0, 1});
        scroll = view->Owner().AddComponent<Engine::ScrollView>();
        SceneObject* content =
            SceneObject::Create("Content", view->GetTransform(), Engine::TransformKind::Rect);
        column = content->GetRectangleTransform();
        // Anchored along the view's top edge and hung from its own top, so anchored y 0 means the
        // tops meet. The width stretches with the view, which is why the size delta's x is 0.
        column->SetAnchors({0, 1}, {1, 1});
        column->SetPivot({0.5f, 1});
        column->SetSizeDelta({0, 200});
        column->SetAnchoredPosition({0, 0});
        scroll->SetContent(column);
        scroll->SetHorizontal(false);
        scroll->AddValueListener([this](Vector2 v) { values.push_back(v.y); });
        // Draws the view before any touch, then forgets what the listener heard while it was being
        // set up.
        host->Step(1.0f / 60.0f);
        values.clear();
    }
    RectangleTransform* view = nullptr;
    RectangleTransform* column = nullptr;
    Engine::ScrollView* scroll = nullptr;
    std::vector<float> values;
};

TEST_F(ScrollTest, ADragMovesTheContentWhichGlidesOnAndSlowsDown) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    touches.Drag({100, 30}, {100, 70}, 4);
    const float released = column->AnchoredPosition().y;
    // The finger moves 40 up, and the content has to follow for most of that way.
    EXPECT_GT(released, 30.0f);
    EXPECT_GT(scroll->Velocity().y, 100.0f);
    touches.Step();
    const float speedAfterOne = scroll->Velocity().y;
    // The finger is gone, so this further movement is the glide.
    EXPECT_GT(column->AnchoredPosition().y, released);
    touches.Wait(0.5f);
    EXPECT_LT(scroll->Velocity().y, speedAfterOne);
    touches.Wait(5.0f);
    // Exactly zero: the glide comes to a full stop and does not creep on by ever smaller amounts.
    EXPECT_EQ(scroll->Velocity().y, 0.0f);
    EXPECT_FALSE(values.empty());
    for (float v : values)
        EXPECT_TRUE(std::isfinite(v));
    // The content has left its top, where the normalised position is 1.
    EXPECT_LT(values.back(), 1.0f);
}

TEST_F(ScrollTest, PulledPastItsEdgeItStretchesLessAndSpringsBack) {
    // The last argument leaves the finger down, so the stretch can be measured before the release
    // on a later line.
    touches.Drag({100, 70}, {100, 50}, 4, 0, true); // pull the top down past the view's top
    const float pulled = column->AnchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -20.0f); // rubber: less than the finger moved
    touches.Up({100, 50});
    touches.Wait(1.0f);
    // Once released, the content returns to its edge by itself within a second.
    EXPECT_NEAR(column->AnchoredPosition().y, 0.0f, 0.5f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 0.01f);
}

TEST_F(ScrollTest, NormalisedPositionsSetAndReadBackAndAShortListStaysFinite) {
    scroll->SetVerticalNormalizedPosition(0.0f);
    // Normalised 0 is the bottom: the content's 200 less the view's 50.
    EXPECT_NEAR(column->AnchoredPosition().y, 150.0f, 0.01f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 0.001f);
    // The scrollable length is now 30 - 50 = -20, so a normalised position has no real meaning.
    // Reading or setting it must still give finite numbers.
    column->SetSizeDelta({0, 30}); // shorter than the view
    column->SetAnchoredPosition({0, 0});
    EXPECT_TRUE(std::isfinite(scroll->VerticalNormalizedPosition()));
    scroll->SetVerticalNormalizedPosition(0.3f);
    EXPECT_TRUE(std::isfinite(column->AnchoredPosition().y));
    touches.Wait(1.0f);
    EXPECT_NEAR(column->AnchoredPosition().y, 0.0f, 0.5f); // rests at the top
}

TEST_F(ScrollTest, AScrollBarFollowsTheViewAfterTheFrameAndHoldsWhileTheContentFits) {
    Engine::ScrollBar* bar =
        Box(surface->GetTransform(), 160, 25, 10, 50, "Bar")->Owner().AddComponent<Engine::ScrollBar>();
    // From here on the bar takes its value from the view, and its own listeners are told when that
    // value changes.
    bar->SetView(scroll);
    std::vector<float> heard;
    bar->AddValueListener([&heard](float v) { heard.push_back(v); });
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_TRUE(heard.empty()) << "read once a frame, after the updates";
    host->Step(1.0f / 60.0f);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0], 0.25f, 0.001f);
    host->Step(1.0f / 60.0f);
    EXPECT_EQ(heard.size(), 1u) << "no change, no call";
    column->SetSizeDelta({0, 30}); // fits in the view: its position means nothing
    column->SetAnchoredPosition({0, 0});
    host->Step(1.0f / 60.0f);
    EXPECT_EQ(heard.size(), 1u);
    // The bar keeps the last value that meant something and does not jump when the content
    // shrinks.
    EXPECT_NEAR(bar->Value(), 0.25f, 0.001f);
    bar->ClearValueListeners();
    EXPECT_EQ(bar->ListenerCount(), 0);
}

TEST_F(ScrollTest, ACopiedViewAndSliderWorkOnTheirOwnParts) {
    // The slider's fill and handle inside the view, so one copy holds everything.
    SceneObject* sliderObject = &Box(view->GetTransform(), 0, 0, 100, 10, "Slider")->Owner();
    auto* slider = sliderObject->AddComponent<Engine::ValueSlider>();
    RectangleTransform* handle = Box(sliderObject->GetTransform(), 0, 0, 10, 10, "Handle");
    // A reference from the slider to its own child, which the copy has to turn towards its own
    // handle.
    slider->SetHandleRect(handle);
    SceneObject* copy = Engine::Instantiate(view->Owner());
    ASSERT_NE(copy, nullptr);
    auto* copiedScroll = copy->GetComponent<Engine::ScrollView>();
    ASSERT_NE(copiedScroll->Content(), nullptr);
    EXPECT_NE(copiedScroll->Content(), column);
    // The copied view must scroll the content that was copied along with it, directly under the
    // copy.
    EXPECT_EQ(copiedScroll->Content()->Parent(), &copy->GetTransform());
    // Scrolls the copy to its bottom. If the two views shared their content, the original column
    // would now be at 150 and not 0.
    copiedScroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(column->AnchoredPosition().y, 0.0f, 0.01f) << "the original content stays";
    auto* copiedSlider = copy->GetComponentInChildren<Engine::ValueSlider>(true);
    ASSERT_NE(copiedSlider, nullptr);
    // Moves the copy's handle to the middle. With a shared handle the original's anchor would go
    // to 0.5.
    copiedSlider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(handle->AnchorMin().x, 0.0f) << "the original handle stays";
}

} // namespace
} // namespace UiTests
