/*
 * Builds the object trees of the finger and the highlight offer in code and registers each builder
 * under a template name. A builder adds the component to the root, creates the children and stores
 * them in the component's references, through which it later moves or listens to them. The names
 * have to equal the TemplatePath of FingerGUI and HighlightPromoGUI, and registration must come
 * before either is first loaded.
 */
#include "Scripts/screens/ingame/HintTemplates.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/localisation/LanguageManager.h"
#include "ExternalShared/ui/herp/HerpElement.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/screens/QuabbButton.h"
#include "Scripts/screens/QuabbButtonTemplate.h"
#include "Scripts/screens/ScreenParts.h"
#include "Scripts/screens/ingame/FingerGUI.h"
#include "Scripts/screens/ingame/HighlightPromoGUI.h"

namespace Quabb::UI {

namespace {

using Parts::Place;
using Direction = Vexo::UI::HerpElement::Direction;

using Parts::Stretch;

// A gloved hand pointing up; its finger tip sits a little below the point it shows, so the
// bob taps the button's face.
void BuildFinger(Engine::SceneObject& root) {
    // The root fills its parent, so the fractions that Show sets as anchors on the child span the
    // whole area.
    Stretch(root);
    auto* finger = root.AddComponent<FingerGUI>();
    // FingerGUI moves this small node, and the hand picture follows as its child.
    Engine::RectangleTransform* rect =
        Parts::Node(root.GetTransform(), "Finger", Place{{0.5f, 0.5f}, {}, {10.0f, 10.0f}});
    // The hand hangs by its top centre, 30 units under the node. With a bob of 100 units, the tip
    // travels from 30 below the shown point to 70 above it.
    Parts::Picture(rect->GetTransform(), "Hand", "Pictures/UI/FingerHint.png",
                   Place{{0.5f, 0.5f}, {8.0f, -30.0f}, {112.0f, 140.0f}, {0.5f, 1.0f}});
    // Show and Bob both go through RT; left empty, the finger would neither be placed nor bob.
    finger->RT = rect;
    // Stays hidden until Show activates it.
    root.SetActive(false);
}

// A board at the right edge: a question over a button with the video icon.
void BuildHighlightPromo(Engine::SceneObject& root) {
    Stretch(root);
    auto* promo = root.AddComponent<HighlightPromoGUI>();
    Engine::RectangleTransform* board = Parts::Node(
        root.GetTransform(), "Offer", Place{{1.0f, 0.5f}, {-40.0f, 40.0f}, {380.0f, 230.0f}, {1.0f, 0.5f}});
    Engine::Transform& b = board->GetTransform();
    Parts::Picture(b, "Back", "Pictures/UI/Panel.png", Place{{0.5f, 0.5f}, {}, {380.0f, 230.0f}}, true);
    Parts::Text(b, "Title", LanguageManager::Get("highlight_offer"), 30, Engine::TextAlign::MiddleCenter,
                Parts::kTextDark, Place{{0.5f, 1.0f}, {0.0f, -58.0f}, {340.0f, 80.0f}}, false);
    Engine::RectangleTransform* watch =
        Parts::Node(b, "WatchButton", Place{{0.5f, 0.0f}, {0.0f, 68.0f}, {300.0f, 110.0f}});
    // Has to come first: the component fetched next is the one it puts on the node.
    BuildQuabbButton(watch->Owner());
    auto* button = watch->Owner().GetComponent<QuabbButton>();
    // The label, and the shadow drawn under it, move aside for the icon.
    if (Engine::Label* label = button->ButtonText.Get()) {
        for (Engine::Label* each : label->Owner().GetComponentsInChildren<Engine::Label>(true))
            each->SetFontSize(32);
        // A 210-unit label shifted 36 to the right leaves the left end of the 300-unit button to
        // the 64-unit icon.
        label->Owner().GetRectangleTransform()->SetAnchoredPosition({36.0f, 2.0f});
        label->Owner().GetRectangleTransform()->SetSizeDelta({210.0f, 80.0f});
    }
    button->Initialize();
    // The theme is optional; without one the button keeps the look it was built with.
    if (const std::shared_ptr<ButtonTheme> look = ColorDatabase::GetTheme(ColorDatabase::INDEX_THEME_GREEN))
        button->SetTheme(*look);
    button->SetText(LanguageManager::Get("highlight_watch"));
    Parts::Picture(button->Button.Get()->GetTransform(), "Icon", "Pictures/Icons/Video.png",
                   Place{{0.0f, 0.5f}, {54.0f, 3.0f}, {64.0f, 64.0f}});
    // HighlightPromoGUI attaches its click action through Button and shows or hides the board
    // through Herp; it skips whichever is empty.
    promo->Button = button;
    promo->Herp = Parts::Herp(*board, static_cast<int>(Direction::Right), 0.35f);
}

} // namespace

void RegisterHintTemplates() {
    // Both roots are stretched and hung under a canvas, hence the rectangle transform kind.
    Engine::Templates::Register(
        "GUI/FingerGUI", [](Engine::SceneObject& root) { BuildFinger(root); }, Engine::TransformKind::Rect);
    Engine::Templates::Register(
        "GUI/HighlightPromoGUI", [](Engine::SceneObject& root) { BuildHighlightPromo(root); },
        Engine::TransformKind::Rect);
}

} // namespace Quabb::UI
