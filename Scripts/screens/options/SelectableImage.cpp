/*
 * Makes a picture tappable and shows whether it is chosen. Initialize finds the button on the
 * Background object and routes its clicks to OnClick, which runs the action given by the owner. A
 * click does not change the selection by itself; the owner does that through SetSelectedState.
 */
#include "Scripts/screens/options/SelectableImage.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/ui/image/RuntimeImage.h"

namespace Quabb::UI {

void SelectableImage::RemapReferences(const Engine::CloneMap& map) {
    Engine::Component::RemapReferences(map);
    Background = map.Remap(Background);
    Selection = map.Remap(Selection);
    Shadow = map.Remap(Shadow);
    Button = map.Remap(Button);
}

void SelectableImage::Initialize() {
    Engine::SceneObject* background = Background.Get();
    Button = background != nullptr ? background->GetComponent<Engine::PushButton>() : nullptr;
    Engine::PushButton* button = Button.Get();
    if (button == nullptr) return;
    // Clearing first lets Initialize run repeatedly without stacking listeners, but it also drops
    // listeners that others put on this button.
    button->RemoveAllClickListeners();
    const Engine::Ref<SelectableImage> self(this);
    button->AddClickListener([self] {
        if (SelectableImage* image = self.Get()) image->OnClick();
    });
}

void SelectableImage::OnClick() {
    // The action is looked up at the click, so it may be set or replaced before or after
    // Initialize.
    if (onClick.Value()) onClick.Value()();
}

void SelectableImage::SetSelectedState(bool selected) {
    if (Engine::SceneObject* selection = Selection.Get()) selection->SetActive(selected);
}

// The frame's own active flag is the only record of the selection, so a choice without a frame
// always reads as unselected.
bool SelectableImage::IsSelected() const {
    const Engine::SceneObject* selection = Selection.Get();
    return selection != nullptr && selection->OwnActive();
}

namespace {

// Looks the image component up on each call, so the picture methods do not depend on Initialize;
// they do nothing when the node or its image is missing.
Vexo::UI::RuntimeImage* ImageOf(const Engine::Ref<Engine::SceneObject>& node) {
    Engine::SceneObject* object = node.Get();
    return object != nullptr ? object->GetComponent<Vexo::UI::RuntimeImage>() : nullptr;
}

} // namespace

void SelectableImage::SetBackgroundImage(const Vexo::VexoBundleObject& picture) {
    if (Vexo::UI::RuntimeImage* image = ImageOf(Background)) image->textureObj(picture);
}

Vexo::VexoBundleObject SelectableImage::GetBackgroundImage() const {
    const Vexo::UI::RuntimeImage* image = ImageOf(Background);
    // Without an image the caller gets a default-constructed object, not an error.
    return image != nullptr ? image->textureObj() : Vexo::VexoBundleObject{};
}

void SelectableImage::SetBackgroundMaterial(Engine::Material* material) {
    if (Vexo::UI::RuntimeImage* image = ImageOf(Background)) image->material(material);
}

} // namespace Quabb::UI
