/*
 * Binds a button's tap to an action that can be replaced, and places pooled buttons under the
 * pool's object. The click listener is attached once and looks the action up at tap time, so a
 * reused button gets a new action without a second listener.
 */
#include "Scripts/screens/ingame/PauseButton.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/media/VexoBundleObject.h"
#include "ExternalShared/ui/image/RuntimeImage.h"

namespace Quabb::UI {

void PauseButton::RemapReferences(const Engine::CloneMap& map) {
    Engine::Component::RemapReferences(map);
    Image = map.Remap(Image);
    ButtonText = map.Remap(ButtonText);
    Button = map.Remap(Button);
}

void PauseButton::Initialize() {
    // Reused buttons come through here each time the row is rebuilt; another listener would run
    // the action twice for one tap.
    if (isInitialized) return;
    isInitialized = true;
    if (Engine::PushButton* button = Button.Get()) button->AddClickListener([this] { OnClick(); });
}

void PauseButton::OnClick() {
    if (onClick.Value()) onClick.Value()();
}

void PauseButton::SetImage(const Vexo::VexoBundleObject& picture) {
    if (Vexo::UI::RuntimeImage* image = Image.Get()) image->textureObj(picture);
}

void PauseButton::SetText(const std::string& text) {
    if (Engine::Label* label = ButtonText.Get()) label->SetText(text);
}

void PauseButtonPool::SetupControl(PauseButton* control) {
    if (control != nullptr) control->GetTransform().SetParent(&GetTransform(), false);
}

// Switches the buttons off but keeps them in Controls for later requests.
void PauseButtonPool::HideAll() {
    for (const Engine::Ref<PauseButton>& ref : Controls)
        if (PauseButton* button = ref.Get()) button->Owner().SetActive(false);
}

} // namespace Quabb::UI
