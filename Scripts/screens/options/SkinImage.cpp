/*
 * Adds a gradient to one kind of selectable picture and a second, separate picture to the other,
 * leaving clicks and selection to SelectableImage.
 */
#include "Scripts/screens/options/SkinImage.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "Scripts/screens/UIExtension.h"
#include "Scripts/screens/UIGradient.h"

namespace Quabb::UI {

void SkinImage::RemapReferences(const Engine::CloneMap& map) {
    // The base call handles Background, Selection, Shadow and Button; without it those would keep
    // their old references.
    SelectableImage::RemapReferences(map);
    BackgroundGradient = map.Remap(BackgroundGradient);
}

void SkinImage::Initialize() {
    SelectableImage::Initialize();
    Engine::SceneObject* background = Background.Get();
    // Taken from the same object as the button, so it is null when that object has no gradient,
    // and ApplyTheme then does nothing.
    BackgroundGradient = background != nullptr ? background->GetComponent<UIGradient>() : nullptr;
}

void SkinImage::ApplyTheme(const GradientColor& color) {
    UIGradient* gradient = BackgroundGradient.Get();
    if (gradient == nullptr) return;
    UIExtension::ApplyGradient(color, *gradient);
    // The image beside the gradient is marked dirty after the colours change, so that its vertices
    // are built again with them.
    if (auto* image = gradient->Owner().GetComponent<Vexo::UI::RuntimeImage>()) image->SetVerticesDirty();
}

void AccessoriesSelectorImage::RemapReferences(const Engine::CloneMap& map) {
    SelectableImage::RemapReferences(map);
    Accessory = map.Remap(Accessory);
}

// Changes only the Accessory node and leaves the Background picture as it is. Initialize does not
// look that node up, so it must already be assigned.
void AccessoriesSelectorImage::SetAccessoryImage(const Vexo::VexoBundleObject& picture) {
    Engine::SceneObject* accessory = Accessory.Get();
    if (accessory == nullptr) return;
    if (auto* image = accessory->GetComponent<Vexo::UI::RuntimeImage>()) image->textureObj(picture);
}

} // namespace Quabb::UI
