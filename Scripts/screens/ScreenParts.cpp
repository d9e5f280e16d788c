/*
 * Makes the building blocks of the screen templates. Node creates and places the rectangle, and
 * the other makers put their components on it: Picture is the base of Cover, Tinted and Button,
 * while Text puts labels on nodes of its own. Pictures and texts ignore the pointer, and only
 * Button turns it on. Callers get the new component back and can adjust it further.
 */
#include "Scripts/screens/ScreenParts.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/media/BundleGuid.h"
#include "ExternalShared/media/VexoBundleObject.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/ui/herp/HerpElement.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "ExternalShared/ui/image/RuntimeImageMesh.h"
#include "ExternalShared/ui/input/UIRaycastReceiver.h"

namespace Quabb::UI::Parts {

Engine::RectangleTransform* Node(Engine::Transform& parent, const std::string& name, const Place& place) {
    Engine::SceneObject* object = Engine::SceneObject::Create(name, parent, Engine::TransformKind::Rect);
    Engine::RectangleTransform* rect = object->GetRectangleTransform();
    // Both anchors are the same point, so the size is the rectangle's own and does not follow the
    // parent's.
    rect->SetAnchors(place.anchor, place.anchor);
    rect->SetPivot(place.pivot);
    rect->SetSizeDelta(place.size);
    rect->SetAnchoredPosition(place.position);
    return rect;
}

void Stretch(Engine::SceneObject& root) {
    Engine::RectangleTransform* rect = root.GetRectangleTransform();
    // Anchors on opposite corners with no extra size make the rectangle match its parent at any
    // size.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
}

Engine::RectangleTransform* Fill(Engine::Transform& parent, const std::string& name) {
    // The default place gives a centred 100 by 100 rectangle, which the next lines stretch.
    Engine::RectangleTransform* rect = Node(parent, name, {});
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

Vexo::UI::RuntimeImage* Picture(Engine::Transform& parent, const std::string& name, std::string_view path,
                                const Place& place, bool sliced) {
    Engine::RectangleTransform* rect = Node(parent, name, place);
    auto* image = rect->Owner().AddComponent<Vexo::UI::RuntimeImage>();
    image->textureObj(Vexo::VexoBundleObject(Vexo::BundleGuid::FromSourcePath(path)));
    image->type(sliced ? Vexo::UI::RuntimeImageMesh::Sliced : Vexo::UI::RuntimeImageMesh::Simple);
    // A sliced picture is meant to be pulled to any shape; a simple one keeps its proportions.
    image->preserveAspect(!sliced);
    // Decoration must not catch clicks meant for a button beneath it.
    image->SetRaycastTarget(false);
    return image;
}

Vexo::UI::RuntimeImage* Cover(Engine::Transform& parent, const std::string& name, std::string_view path) {
    Vexo::UI::RuntimeImage* image = Picture(parent, name, path, {});
    Engine::RectangleTransform* rect = image->Owner().GetRectangleTransform();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    // Picture keeps the proportions of a simple image, which would leave parts of the parent
    // uncovered.
    image->preserveAspect(false);
    return image;
}

Vexo::UI::RuntimeImage* Tinted(Engine::Transform& parent, const std::string& name, Engine::Color color,
                               const Place& place) {
    // An image draws only a picture: a plain white one takes the colour as it is.
    // Sliced, so its edges stay sharp at any size.
    Vexo::UI::RuntimeImage* image = Picture(parent, name, "Pictures/UI/Plain.png", place, true);
    image->preserveAspect(false);
    image->SetColor(color);
    return image;
}

Engine::Label* Text(Engine::Transform& parent, const std::string& name, const std::string& text, int size,
                    Engine::TextAlign align, Engine::Color color, const Place& place, bool shadow) {
    Engine::RectangleTransform* rect = Node(parent, name, place);
    if (shadow) {
        // The shadow is a child of the text's own node, the same size and shifted 2 right and 3
        // down, so it moves along with the text.
        Place under{{0.5f, 0.5f}, {2.0f, -3.0f}, place.size, {0.5f, 0.5f}};
        Engine::RectangleTransform* back = Node(rect->GetTransform(), name + "Shadow", under);
        auto* label = back->Owner().AddComponent<Engine::Label>();
        // The shadow holds its own copy of the text, so whoever changes the text later must change
        // both labels, as QuabbButton::SetText does.
        label->SetText(text);
        label->SetFontSize(size);
        label->SetAlignment(align);
        label->SetColor(kShadow);
        label->SetRaycastTarget(false);
    }
    auto* label = rect->Owner().AddComponent<Engine::Label>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(align);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    return label;
}

Engine::PushButton* Button(Engine::Transform& parent, const std::string& name, std::string_view picture,
                           const Place& place, bool sliced) {
    Vexo::UI::RuntimeImage* image = Picture(parent, name, picture, place, sliced);
    // Picture switched this off; without it the pointer would not reach the button.
    image->SetRaycastTarget(true);
    image->eventAlphaThreshold(0.0f);
    image->Owner().AddComponent<Vexo::UI::UIRaycastReceiver>();
    auto* button = image->Owner().AddComponent<Engine::PushButton>();
    button->SetTargetVisual(image);
    return button;
}

// Place the rectangle first: its current position is stored as the one to show it at, and later
// moves do not update it. The direction is cast unchecked, so it must be a value of
// HerpElement::Direction.
Vexo::UI::HerpElement* Herp(Engine::RectangleTransform& rect, int direction, float duration) {
    auto* herp = rect.Owner().AddComponent<Vexo::UI::HerpElement>();
    herp->setDirection(static_cast<Vexo::UI::HerpElement::Direction>(direction));
    herp->Duration = duration;
    herp->VisiblePosition = rect.AnchoredPosition();
    // The element starts as hidden, so the first change is a show.
    herp->State = false;
    return herp;
}

void PlayButtonSound() { AudioManager::PlaySound("Assets/SFX/button.wav"); }

} // namespace Quabb::UI::Parts
