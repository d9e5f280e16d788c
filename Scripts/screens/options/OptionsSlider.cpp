/*
 * Joins an engine slider to its name and value labels and to one change action. Initialize
 * subscribes to the slider once, and each reported move then passes through OnValueChanged, which
 * updates the text before it calls the action.
 */
#include "Scripts/screens/options/OptionsSlider.h"

#include "Engine/core/NumberFormat.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/ValueSlider.h"

namespace Quabb::UI {

void OptionsSlider::RemapReferences(const Engine::CloneMap& map) {
    Engine::Component::RemapReferences(map);
    Slider = map.Remap(Slider);
    Name = map.Remap(Name);
    Value = map.Remap(Value);
}

void OptionsSlider::Initialize() {
    // A second subscription would run the change action twice for each move.
    if (isInitialized) return;
    isInitialized = true;
    if (Engine::ValueSlider* slider = Slider.Get()) {
        // The listener holds a Ref and tests it on each call, instead of relying on a bare this
        // pointer.
        const Engine::Ref<OptionsSlider> self(this);
        slider->AddValueListener([self](float f) {
            if (OptionsSlider* options = self.Get()) options->OnValueChanged(f);
        });
    }
}

void OptionsSlider::OnValueChanged(float f) {
    // A drag moves the text too, not only a value set from code.
    if (Engine::Label* value = Value.Get()) value->SetText(ValueText(f));
    if (ValueChangedAction.Value()) ValueChangedAction.Value()(f);
}

void OptionsSlider::SetValue(float v) {
    if (Engine::ValueSlider* slider = Slider.Get()) slider->SetValue(v);
    // Written here as well, since a slider already at v reports no change and before Initialize
    // nothing is listening.
    if (Engine::Label* value = Value.Get()) value->SetText(ValueText(v));
}

std::string OptionsSlider::ValueText(float v) { return Engine::NumberFormat::Format(v, "0.##"); }

void OptionsSlider::SetName(const std::string& name) {
    if (Engine::Label* label = Name.Get()) label->SetText(name);
}

void OptionsSlider::SetValueTextState(bool shown) {
    // Switches the label's whole object on or off; its text is still updated while hidden.
    if (Engine::Label* value = Value.Get()) value->Owner().SetActive(shown);
}

} // namespace Quabb::UI
