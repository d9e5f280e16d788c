// The animated show/hide element.

#include "UiFrameworkSupport.h"

#include "Engine/loop/Time.h"
#include "Engine/objects/Transform.h"
#include "Engine/ui/InterfaceGroup.h"
#include "ExternalShared/ui/OptimizedCanvasScaler.h"
#include "ExternalShared/ui/herp/HerpElement.h"

#include <vector>

namespace UiFrameworkTests {
namespace {

using Vexo::UI::HerpElement;
using Vexo::UI::OverlayCanvas;
using Direction = HerpElement::Direction;

// Drives the show and hide transitions frame by frame and checks the pose, the visible state and
// when completion callbacks run. Element builds a configured panel on a shared overlay canvas. A
// frame is 1/60 s, so a 0.4 s transition takes about 24 of them, and the frame counts in the tests
// are chosen around such figures.
class HerpElementTest : public UiFrameworkTest {
protected:
    // Returns an active element whose starting state is startVisible. Its visible position is
    // (100, 100) and its slide distances start from a 1366x768 reference.
    HerpElement* Element(Direction direction, float duration, bool startVisible,
                         HerpElement::HerpStateChangeActionEnum action = HerpElement::HerpStateChangeActionEnum::Active) {
        Engine::Surface* canvas = OverlayCanvas::Get(1000, false, true);
        Engine::RectangleTransform* rect = Box(canvas->GetTransform(), 100, 100, 200, 100, "Panel");
        Engine::SceneObject& object = rect->Owner();
        // The object stays off until its fields are set, so activation sees the final direction,
        // duration and state. Added to an active object, the component could start up with its
        // defaults.
        object.SetActive(false);
        HerpElement* element = object.AddComponent<HerpElement>();
        element->setDirection(direction);
        element->Duration = duration;
        element->State = startVisible;
        element->HerpStateChangeAction = action;
        element->ReferenceResolution = {1366.0f, 768.0f};
        element->VisiblePosition = {100.0f, 100.0f};
        object.SetActive(true);
        return element;
    }
    float ScaleX(HerpElement* e) { return e->GetTransform().LocalScale().x; }
};

// A request for the state the element already has completes inside the call. A transition starts
// only when the component is enabled and the state really changes.
TEST_F(HerpElementTest, RequestsAnswerByEnabledAndVisibleState) {
    // enabled, visible, request show?, completes at once, starts a transition
    struct Case {
        bool enabled, visible, show, atOnce, animates;
    };
    for (const Case& c : {Case{true, false, true, false, true}, Case{true, false, false, true, false},
                          Case{true, true, true, true, false}, Case{true, true, false, false, true},
                          // A disabled component cannot animate: it reaches the state at once and says so.
                          Case{false, false, true, true, false}, Case{false, false, false, true, false},
                          Case{false, true, true, true, false}, Case{false, true, false, true, false}}) {
        HerpElement* e = Element(Direction::Scale, 0.4f, c.visible);
        e->SetEnabled(c.enabled);
        int done = 0;
        if (c.show) {
            e->show([&] { ++done; });
        } else {
            e->hide([&] { ++done; });
        }
        const std::string label = std::string(c.enabled ? "enabled " : "disabled ") + (c.visible ? "visible " : "hidden ") +
                                  (c.show ? "show" : "hide");
        EXPECT_EQ(done, c.atOnce ? 1 : 0) << label;
        EXPECT_EQ(e->isTransforming(), c.animates) << label;
        // The visible state follows the request at once, even while the transition is still
        // running.
        EXPECT_EQ(e->isVisible(), c.show) << label;
        // 40 frames are about 0.67 s, well past the 0.4 s duration. The count must still be 1
        // afterwards, so a callback that ran at once does not run again.
        Frames(40);
        EXPECT_EQ(done, 1) << label;
        EXPECT_EQ(e->Owner().ActiveInTree(), c.show) << label;
    }
}

// The first show has already switched the state to visible, so the second has nothing left to do
// and reports immediately. It neither restarts the running transition nor takes over its callback,
// which waits for the real end.
TEST_F(HerpElementTest, AShowOnAVisibleElementCompletesInsideTheCallWhileItsOwnShowRuns) {
    HerpElement* e = Element(Direction::Scale, 0.4f, false);
    int first = 0, second = 0;
    e->show([&] { ++first; });
    Frames(5);
    e->show([&] { ++second; });
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    Frames(30);
    EXPECT_EQ(first, 1);
}

// The hide starts from the pose reached so far instead of from the fully shown one. Fall scales
// from 10 when hidden to 1 when shown.
TEST_F(HerpElementTest, AHideHalfWayThroughAShowTurnsBackAndOnlyTheHideReports) {
    HerpElement* e = Element(Direction::Fall, 0.4f, false);
    int shown = 0, hidden = 0;
    e->show([&] { ++shown; });
    Frames(12); // 0.2 s of the 0.4 s
    const float midScale = ScaleX(e);
    EXPECT_LT(midScale, 10.0f);
    EXPECT_GT(midScale, 1.0f);
    e->hide([&] { ++hidden; });
    Frame();
    // Going back: the scale grows again towards 10.
    EXPECT_GT(ScaleX(e), midScale);
    // With the frame above, this makes 12 frames back, matching the 12 spent going forward; the
    // hide reports within the next three. A full hide would need 24.
    Frames(11);
    EXPECT_EQ(hidden, 0);
    Frames(3);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(e->Owner().ActiveInTree());
    // Runs past the time the show would have needed, to prove that its dropped callback does not
    // fire late.
    Frames(30);
    EXPECT_EQ(shown, 0);
}

TEST_F(HerpElementTest, PosesFollowTheEasedProgress) {
    HerpElement* e = Element(Direction::Fall, 0.4f, true);
    struct Case {
        float progress, scale;
    };
    // The easing overshoots near the end. At 11/12 the scale is 1 - 9/120 = 0.925, below its final
    // 1, which means an eased progress of 1 + 1/120 over the 9 units between 10 and 1.
    for (const Case& c : {Case{0.0f, 10.0f}, Case{1.0f, 1.0f}, Case{11.0f / 12.0f, 1.0f - 9.0f / 120.0f}}) {
        e->percentage(c.progress);
        EXPECT_NEAR(ScaleX(e), c.scale, 1e-4f) << c.progress;
    }
    e->setDirection(Direction::Right);
    e->percentage(0.0f);
    // At progress 0 a Right element sits one reference width beyond its visible position: 100 +
    // 1366 = 1466.
    EXPECT_NEAR(e->Owner().GetRectangleTransform()->AnchoredPosition().x, 100.0f + 1366.0f, 1e-3f);
    e->percentage(1.0f);
    EXPECT_NEAR(e->Owner().GetRectangleTransform()->AnchoredPosition().x, 100.0f, 1e-3f);
    EXPECT_TRUE(e->isVisible());
}

// With anchors and pivot centred and a zero position, no edge is favoured on either axis, and the
// tie resolves to the right.
TEST_F(HerpElementTest, TheClosestEdgeOfAnElementOnTheCanvasCentreIsTheRight) {
    HerpElement* e = Element(Direction::Auto_ClosestEdge, 0.2f, false);
    Engine::RectangleTransform* rect = e->Owner().GetRectangleTransform();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    Frame();
    EXPECT_EQ(e->currentAction(), HerpElement::MID_RIGHT_WITH_POSITION);
    // Setting the direction again discards the edge picked before. The move that follows still
    // counts, without a frame in between, so the edge is not fixed by this call.
    e->SetNewDirection(Direction::Auto_ClosestEdge);
    rect->SetAnchoredPosition({0.0f, -200.0f});
    EXPECT_EQ(e->currentAction(), HerpElement::MID_DOWN_WITH_POSITION);
}

TEST_F(HerpElementTest, AnUpElementSlidesByTheHeightOfItsCanvasScalerAtItsFirstShow) {
    HerpElement* e = Element(Direction::Up, 0.2f, false);
    Engine::RectangleTransform* canvasRect =
        e->GetTransform().Parent()->Owner().GetRectangleTransform();
    ASSERT_NE(e->GetTransform().Parent()->Owner().GetComponent<Vexo::UI::OptimizedCanvasScaler>(), nullptr);
    // The canvas height is changed before the first show, because that show copies it over the 768
    // given in Element.
    Engine::Vector2 size = canvasRect->SizeDelta();
    size.y = 900.0f;
    canvasRect->SetSizeDelta(size);
    e->show();
    EXPECT_FLOAT_EQ(e->ReferenceResolution.y, 900.0f);
    // A frame of zero length applies the starting pose without advancing the transition, so the
    // full offset of 900 can be measured.
    Frame(0.0f);
    EXPECT_NEAR(e->Owner().GetRectangleTransform()->AnchoredPosition().y, 100.0f + 900.0f, 1.0f);
}

// Forcing the hide must also reset the progress. The 0.3 s show needs about 18 frames: it is
// unfinished after 10 and done after 20. Progress left over from the visible state would end it
// early.
TEST_F(HerpElementTest, ForceHideThenShowPlaysTheWholeShowBeforeReporting) {
    HerpElement* e = Element(Direction::Scale, 0.3f, true);
    e->forceHide();
    EXPECT_FLOAT_EQ(ScaleX(e), 0.0f);
    int done = 0;
    e->show([&] { ++done; });
    Frames(10);
    EXPECT_EQ(done, 0);
    EXPECT_GT(ScaleX(e), 0.0f);
    Frames(10);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(ScaleX(e), 1.0f);
}

TEST_F(HerpElementTest, SwitchingAPanelOffHalfWayThroughAHideRunsTheHideCompletionAtOnce) {
    HerpElement* e = Element(Direction::Fade, 0.4f, true);
    // The holder sits between canvas and element, so the element can be switched off through its
    // parent without touching its own active flag.
    Engine::SceneObject* panel = Engine::SceneObject::Create("Holder", e->GetTransform().Parent()->Owner().GetTransform(),
                                                             Engine::TransformKind::Rect);
    e->GetTransform().SetParent(&panel->GetTransform(), false);
    int done = 0;
    e->hide([&] { ++done; });
    Frames(6);
    EXPECT_EQ(done, 0);
    // Six frames are 0.1 s of the 0.4 s. Losing its active parent ends the hide on the spot: the
    // callback runs, alpha drops to 0 and the group becomes interactable again, so a later show
    // does not inherit the block.
    panel->SetActive(false);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(e->interactivityCheckCanvasGroup.Get()->Alpha(), 0.0f);
    EXPECT_TRUE(e->interactivityCheckCanvasGroup.Get()->Interactable());
}

TEST_F(HerpElementTest, TransitionsRunWhileTheGameIsPausedAndBlockTouchesMeanwhile) {
    // A scale of 0 stops game time. The 0.2 s fade still finishes within 15 frames, so it must
    // advance on unscaled time.
    Engine::Time::SetTimeScale(0.0f);
    HerpElement* e = Element(Direction::Fade, 0.2f, false);
    int done = 0;
    e->show([&] { ++done; });
    ASSERT_NE(e->interactivityCheckCanvasGroup.Get(), nullptr);
    // The block is in place as soon as show returns, before a frame has run, and is lifted once
    // the transition completes.
    EXPECT_FALSE(e->interactivityCheckCanvasGroup.Get()->Interactable());
    Frames(15);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(e->interactivityCheckCanvasGroup.Get()->Alpha(), 1.0f);
    EXPECT_TRUE(e->interactivityCheckCanvasGroup.Get()->Interactable());
    Engine::Time::SetTimeScale(1.0f);
}

// No frame runs between the request and the checks. The callback, the state and the final scale of
// 0 must all be settled inside the hide call.
TEST_F(HerpElementTest, AHideOnAnInactiveElementFinishesAtOnceInItsOrder) {
    HerpElement* e = Element(Direction::Scale, 0.4f, true, HerpElement::HerpStateChangeActionEnum::Scale);
    e->Owner().SetActive(false);
    int done = 0;
    e->hide([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(e->isVisible());
    EXPECT_FLOAT_EQ(ScaleX(e), 0.0f);
}

} // namespace
} // namespace UiFrameworkTests
