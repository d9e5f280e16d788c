/*
 * Builds the themed button from stacked pictures and texts and stores each part in the QuabbButton
 * fields. The builder only places and links the parts; QuabbButton::Initialize later finds the
 * gradients and the text's shadow on them. Registration makes the result available under the
 * template's name.
 */
#include "Scripts/screens/QuabbButtonTemplate.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "Scripts/screens/QuabbButton.h"
#include "Scripts/screens/ScreenParts.h"
#include "Scripts/screens/UIGradient.h"

#include <string>

namespace Quabb::UI {

namespace {
constexpr const char* kFace = "Pictures/UI/ButtonWhite.png";
constexpr float kWidth = 300.0f;
constexpr float kHeight = 110.0f;
} // namespace

void BuildQuabbButton(Engine::SceneObject& root) {
    using Parts::Place;
    Engine::RectangleTransform* rect = root.GetRectangleTransform();
    rect->SetSizeDelta({kWidth, kHeight});
    auto* button = root.AddComponent<QuabbButton>();
    Engine::Transform& t = root.GetTransform();

    // The parts are added from back to front: shadow, silhouette, face, text, badge.
    Vexo::UI::RuntimeImage* shadow =
        Parts::Picture(t, "Shadow", kFace, Place{{0.5f, 0.5f}, {0.0f, -10.0f}, {kWidth, kHeight}}, true);
    shadow->SetColor(Engine::Color{0.0f, 0.0f, 0.0f, 0.22f});
    button->ShadowNode = &shadow->Owner();

    // The silhouette spans -61 to 49 around the centre and the face -51 to 51, so a 10 unit rim
    // shows below the face. The shadow reaches down to -65, 4 units further.
    Vexo::UI::RuntimeImage* silhouette =
        Parts::Picture(t, "Silhouette", kFace, Place{{0.5f, 0.5f}, {0.0f, -6.0f}, {kWidth, kHeight}}, true);
    silhouette->Owner().AddComponent<UIGradient>();
    button->SilhouetteNode = &silhouette->Owner();

    Engine::PushButton* face = Parts::Button(
        t, "Background", kFace, Place{{0.5f, 0.5f}, {0.0f, 0.0f}, {kWidth, kHeight - 8.0f}}, true);
    face->Owner().AddComponent<UIGradient>();
    button->BackgroundNode = &face->Owner();
    button->Button = face;

    // Parts::Text adds a shadow label as a child by default, which is the one
    // QuabbButton::Initialize looks for.
    button->ButtonText = Parts::Text(t, "Text", "", 40, Engine::TextAlign::MiddleCenter, Parts::kTextLight,
                                     Place{{0.5f, 0.5f}, {0.0f, 2.0f}, {kWidth - 30.0f, kHeight - 20.0f}});
    // Centred 12 units inside the top right corner and 52 wide, the badge sticks out 14 units past
    // both edges.
    Vexo::UI::RuntimeImage* lock = Parts::Picture(t, "Lock", "Pictures/Icons/Lock.png",
                                                  Place{{1.0f, 1.0f}, {-12.0f, -12.0f}, {52.0f, 52.0f}});
    lock->Owner().SetActive(false);
    button->LockObject = &lock->Owner();
}

void RegisterQuabbButtonTemplate() {
    // The builder uses the root's rectangle transform without a check, so the root must be of the
    // Rect kind.
    Engine::Templates::Register(std::string(kQuabbButtonTemplate), BuildQuabbButton,
                                Engine::TransformKind::Rect);
}

} // namespace Quabb::UI
