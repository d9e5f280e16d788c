/*
 * Checks how panels are created, shown, faded, hidden and swapped, together with the blur and the
 * dark layer that markers on a panel ask for. The fading panel is built from a registered
 * template, and its hook counters and dim colour are read while the clock is stepped. Plain panels
 * go straight onto canvas 1000 and are driven through the manager's show, replace and hide calls.
 * The canvas, the post effects and the pool of dark layers are shared, so the expected values
 * depend on earlier calls and on fades having had time to end.
 */
#include "Scripts/screens/PanelManager.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "ExternalShared/media/post/PostEffectManager.h"
#include "ExternalShared/media/post/RequestBlur.h"
#include "ExternalShared/ui/CanvasService.h"
#include "ExternalShared/ui/herp/HerpElement.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "Scripts/screens/FadeableGUIBase.h"
#include "Scripts/screens/IGUI.h"
#include "Scripts/screens/ScreenFixture.h"
#include "Scripts/screens/ingame/DarknessGUI.h"
#include "Scripts/screens/ingame/RequestDarkness.h"

#include <gtest/gtest.h>

namespace GameTests {
namespace {

using Quabb::UI::DarknessGUI;
using Quabb::UI::PanelManager;
using Quabb::UI::RequestDarkness;

// A fading panel with two parts of different lengths, counting its hooks.
class TwoPartPanel : public Quabb::UI::FadeableGUIBase<TwoPartPanel> {
public:
    static constexpr std::string_view TypeName = "TwoPartPanel";
    int beforeShow = 0;
    int beforeHide = 0;
    int hideFinished = 0;

protected:
    void OnBeforeShow() override { ++beforeShow; }
    void OnBeforeHide() override { ++beforeHide; }
    void OnHideFinishVirtual() override { ++hideFinished; }
};

Vexo::UI::HerpElement* AddPart(Engine::Transform& parent, const char* name, float duration) {
    Engine::SceneObject* object = Engine::SceneObject::Create(name, parent, Engine::TransformKind::Rect);
    auto* herp = object->AddComponent<Vexo::UI::HerpElement>();
    herp->setDirection(Vexo::UI::HerpElement::Direction::Scale);
    herp->Duration = duration;
    return herp;
}

// Has to run before CreateGUI is asked for this path; each test that uses the panel calls it
// itself.
void RegisterTwoPartPanel() {
    Engine::Templates::Register(
        "GUI/TwoPartPanel",
        [](Engine::SceneObject& root) {
            auto* panel = root.AddComponent<TwoPartPanel>();
            Engine::SceneObject* dim = Engine::SceneObject::Create("Dim", root.GetTransform(), Engine::TransformKind::Rect);
            auto* image = dim->AddComponent<Vexo::UI::RuntimeImage>();
            // The channels all differ and the alpha is not zero, so a test can tell a cleared
            // alpha from a replaced colour.
            image->SetColor(Engine::Color{0.1f, 0.2f, 0.3f, 0.9f});
            panel->BackgroundDim = image;
            // The lengths lie far apart so that a test can stop the clock between the end of one
            // part and the end of the other.
            panel->Herpderp.emplace_back(AddPart(root.GetTransform(), "Short", 0.1f));
            panel->Herpderp.emplace_back(AddPart(root.GetTransform(), "Long", 0.4f));
        },
        Engine::TransformKind::Rect);
}

// A managed panel: shows and hides at once, with optional markers.
class PlainPanel : public Engine::Component, public Quabb::UI::IGUI {
public:
    int shows = 0;
    int hides = 0;
    void Show() override { ++shows; }
    void Hide() override { ++hides; }
};

class PanelManagerTest : public ScreenFixture {
protected:
    // The panel lands as the last child of canvas 1000, with its markers on the same object.
    // Nothing here removes it again: a test that needs it gone destroys its owner.
    PlainPanel* MakePanel(const char* name, bool blur, bool dark) {
        Engine::Surface* canvas = Vexo::UI::CanvasService::Get(1000, false, true, 1366, 768);
        Engine::SceneObject* object = Engine::SceneObject::Create(name, canvas->GetTransform(), Engine::TransformKind::Rect);
        if (blur) object->AddComponent<RequestBlur>();
        if (dark) object->AddComponent<RequestDarkness>();
        return object->AddComponent<PlainPanel>();
    }
    // Null means either that the panel has no marker or that its marker holds no layer at the
    // moment.
    static DarknessGUI* LayerOf(PlainPanel* panel) {
        RequestDarkness* marker = panel->Owner().GetComponent<RequestDarkness>();
        return marker != nullptr ? marker->Darkness() : nullptr;
    }
};

TEST_F(PanelManagerTest, SecondCreateReturnsTheSamePanelWithoutTouchingIt) {
    RegisterTwoPartPanel();
    TwoPartPanel* first = TwoPartPanel::CreateGUI("GUI/TwoPartPanel");
    ASSERT_NE(first, nullptr);
    Engine::Surface* canvas = Vexo::UI::CanvasService::Get(1000, false, true, 1366, 768);
    EXPECT_EQ(first->GetTransform().Parent(), &canvas->GetTransform());
    // The dim starts clear with its own colour.
    const Engine::Color dim = first->BackgroundDim.Get()->GetColor();
    EXPECT_FLOAT_EQ(dim.a, 0.0f);
    EXPECT_FLOAT_EQ(dim.b, 0.3f);

    // An alpha and a parent that a fresh setup would not leave: if the second CreateGUI prepared
    // the panel again, one of them would change.
    first->BackgroundDim.Get()->SetColor(Engine::Color{0.1f, 0.2f, 0.3f, 0.5f});
    Engine::SceneObject* other = Engine::SceneObject::Create("Elsewhere", Engine::TransformKind::Rect);
    first->GetTransform().SetParent(&other->GetTransform(), false);
    EXPECT_EQ(TwoPartPanel::CreateGUI("GUI/TwoPartPanel"), first);
    EXPECT_EQ(first->GetTransform().Parent(), &other->GetTransform());
    EXPECT_FLOAT_EQ(first->BackgroundDim.Get()->GetColor().a, 0.5f);

    // A destroyed panel is made again.
    Engine::DestroyNow(&first->Owner());
    EXPECT_EQ(TwoPartPanel::currentGUI(), nullptr);
    EXPECT_NE(TwoPartPanel::CreateGUI("GUI/TwoPartPanel"), nullptr);
}

TEST_F(PanelManagerTest, ShowAndHideCountTheirPartsAndTheFirstFinishedHideEndsThePanel) {
    RegisterTwoPartPanel();
    TwoPartPanel* panel = TwoPartPanel::CreateGUI("GUI/TwoPartPanel");
    panel->ShowGUI(false);
    panel->ShowGUI(false);
    EXPECT_EQ(panel->beforeShow, 1);
    // One count for each of the two parts; a second show that was not ignored would show up here
    // or in beforeShow.
    EXPECT_EQ(panel->herpCounter(), 2);
    EXPECT_TRUE(panel->Owner().OwnActive());
    EXPECT_FALSE(panel->BackgroundDim.Get()->Owner().OwnActive());
    // Longer than the 0.4 s part, so the show is over before the hide begins.
    StepSeconds(0.6f);

    panel->HideGUI();
    panel->HideGUI();
    EXPECT_EQ(panel->beforeHide, 1);
    EXPECT_EQ(panel->herpCounter(), 0);
    // The short part ends after about 0.1 s and takes the panel, the long one unfinished.
    StepSeconds(0.05f);
    EXPECT_TRUE(panel->Owner().OwnActive());
    // About 0.15 s into the hide: past the short part's 0.1 s, well before the long part's 0.4 s.
    StepSeconds(0.1f);
    EXPECT_GE(panel->hideFinished, 1);
    EXPECT_FALSE(panel->Owner().OwnActive());
}

TEST_F(PanelManagerTest, AFadedShowDimsBehindThePanel) {
    RegisterTwoPartPanel();
    TwoPartPanel* panel = TwoPartPanel::CreateGUI("GUI/TwoPartPanel");
    panel->ShowGUI(true);
    EXPECT_TRUE(panel->BackgroundDim.Get()->Owner().OwnActive());
    StepSeconds(0.3f);
    const Engine::Color dim = panel->BackgroundDim.Get()->GetColor();
    // The fade ends at black with alpha 0.6, whatever colour the template gave: red goes from 0.1
    // to 0.
    EXPECT_FLOAT_EQ(dim.a, 0.6f);
    EXPECT_FLOAT_EQ(dim.r, 0.0f);
}

TEST_F(PanelManagerTest, ReplaceKeepsMovesOrDropsTheBlurAndTheDarkLayer) {
    struct Case {
        bool fromBlur, toBlur, fromDark, toDark;
        // Whether Replace itself starts a blur fade in or out. That happens only when exactly one
        // of the two panels asks for blur; with both or neither, the blur stays as it is.
        bool blurShown, blurHidden;
    };
    const Case cases[] = {
        {false, false, false, false, false, false}, {true, false, false, false, false, true},
        {false, true, false, false, true, false},   {true, true, false, false, false, false},
        {false, false, true, false, false, false},  {false, false, false, true, false, false},
        {false, false, true, true, false, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        PlainPanel* from = MakePanel("From", c.fromBlur, c.fromDark);
        PlainPanel* to = MakePanel("To", c.toBlur, c.toDark);
        PanelManager::Show(*from);
        // Lets the fades of the first show run out, so that a fade seen after Replace was started
        // by Replace.
        StepSeconds(0.7f, 1.0f / 16.0f);
        PostEffectManager* post = PostEffectManager::Instance();
        ASSERT_FALSE(post->FadingIn());
        ASSERT_FALSE(post->FadingOut());
        // Null in the cases where the first panel has no dark marker; it is only used when both
        // have one.
        DarknessGUI* before = LayerOf(from);

        PanelManager::Replace(*from, *to);
        EXPECT_EQ(from->hides, 1);
        EXPECT_EQ(to->shows, 1);
        EXPECT_EQ(post->FadingIn(), c.blurShown);
        EXPECT_EQ(post->FadingOut(), c.blurHidden);
        if (c.fromDark && c.toDark) {
            // The same layer, at full strength, now just under the new panel.
            EXPECT_EQ(LayerOf(to), before);
            EXPECT_EQ(LayerOf(from), nullptr);
            EXPECT_FLOAT_EQ(before->Image()->Renderer().Alpha(), 0.6f);
            EXPECT_EQ(before->GetTransform().SiblingIndex() + 1, to->GetTransform().SiblingIndex());
        } else if (c.toDark) {
            EXPECT_NE(LayerOf(to), nullptr);
        } else if (c.fromDark) {
            EXPECT_EQ(LayerOf(from), nullptr);
        }
        // The first panel was already hidden by Replace. Hiding the second and waiting ends its
        // effects before the next case, which uses the same post effects.
        PanelManager::Hide(*to);
        StepSeconds(0.7f, 1.0f / 16.0f);
        Engine::DestroyNow(&from->Owner());
        Engine::DestroyNow(&to->Owner());
    }
}

TEST_F(PanelManagerTest, TheDarkLayerGoesJustBeforeItsPanel) {
    Engine::Surface* canvas = Vexo::UI::CanvasService::Get(1000, false, true, 1366, 768);
    const int existing = static_cast<int>(canvas->GetTransform().ChildCount());
    // The sibling indexes below are absolute, so they only hold on a canvas that starts empty.
    ASSERT_EQ(existing, 0);
    PlainPanel* first = MakePanel("First", false, true);
    DarknessGUI* layer = DarknessGUI::ShowAsParent(*first);
    EXPECT_EQ(layer->GetTransform().SiblingIndex(), 0);
    EXPECT_EQ(first->GetTransform().SiblingIndex(), 1);

    MakePanel("A", false, false);
    MakePanel("B", false, false);
    PlainPanel* fourth = MakePanel("Fourth", false, true);
    // The children are now the layer, First, A, B and Fourth, at 0 to 4; this moves Fourth between
    // A and B.
    fourth->GetTransform().SetSiblingIndex(3);
    ASSERT_EQ(fourth->GetTransform().SiblingIndex(), 3);
    DarknessGUI* second = DarknessGUI::ShowAsParent(*fourth);
    EXPECT_EQ(second->GetTransform().SiblingIndex(), 2);
}

// The pool sizes checked here count from a pool that is empty when the test starts.
TEST_F(PanelManagerTest, APanelShownAgainWithinTheFadeGetsASecondLayer) {
    PlainPanel* panel = MakePanel("Panel", false, true);
    PanelManager::Show(*panel);
    StepSeconds(0.6f);
    DarknessGUI* first = LayerOf(panel);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->Image()->Renderer().Alpha(), 0.6f);

    PanelManager::Hide(*panel);
    // Stops inside the fade-down: the first layer is released but not yet back in the pool, so the
    // next show cannot reuse it.
    StepSeconds(0.25f);
    PanelManager::Show(*panel);
    DarknessGUI* second = LayerOf(panel);
    EXPECT_NE(second, first);
    EXPECT_EQ(DarknessGUI::PoolSize(), 0);
    StepSeconds(0.4f);
    // The released one reaches the pool only when its fade-down ends.
    EXPECT_EQ(DarknessGUI::PoolSize(), 1);
    EXPECT_FALSE(first->Owner().OwnActive());
    PanelManager::Hide(*panel);
    StepSeconds(0.6f);
    // Both layers have finished fading by now, and the next show takes one of them out instead of
    // making a third.
    EXPECT_EQ(DarknessGUI::PoolSize(), 2);
    PanelManager::Show(*panel);
    EXPECT_EQ(DarknessGUI::PoolSize(), 1);
    // Either layer will do; the order in which the pool hands them out is left open.
    EXPECT_TRUE(LayerOf(panel) == first || LayerOf(panel) == second);
}

} // namespace
} // namespace GameTests
