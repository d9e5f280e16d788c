#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Component.h"
#include "Engine/objects/Ref.h"

#include <functional>
#include <string>

namespace Engine {
class Label;
class ValueSlider;
} // namespace Engine

namespace Quabb::UI {

// A volume slider of the settings page with its name and its value as text ("0.##").
class OptionsSlider : public Engine::Component {
public:
    Engine::Ref<Engine::ValueSlider> Slider;
    Engine::Ref<Engine::Label> Name;
    Engine::Ref<Engine::Label> Value;

    OptionsSlider() = default;
    OptionsSlider(const OptionsSlider&) = default;

    void Initialize();
    void OnValueChanged(float f);
    // Moves the slider (its listeners hear a real change) and writes the value text.
    void SetValue(float v);
    void SetName(const std::string& name);
    void SetValueTextState(bool shown);
    void SetValueChangedAction(std::function<void(float)> action) { ValueChangedAction = std::move(action); }

    // At most two decimals, no trailing zeros: 0.5, 1, 0.33.
    static std::string ValueText(float v);

protected:
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::FreshOnCopy<std::function<void(float)>> ValueChangedAction;
    Engine::FreshOnCopy<bool> isInitialized;
};

} // namespace Quabb::UI
