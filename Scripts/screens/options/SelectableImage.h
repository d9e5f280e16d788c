#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Component.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/media/VexoBundleObject.h"

#include <functional>

namespace Engine {
class Material;
class PushButton;
class SceneObject;
} // namespace Engine

namespace Quabb::UI {

// A choice on an options page: a picture to tap, a selection frame and a shadow.
class SelectableImage : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> Background;
    Engine::Ref<Engine::SceneObject> Selection;
    Engine::Ref<Engine::SceneObject> Shadow;
    Engine::Ref<Engine::PushButton> Button;

    SelectableImage() = default;
    SelectableImage(const SelectableImage&) = default;

    // Takes the button of Background and makes OnClick its only click listener.
    virtual void Initialize();
    void OnClick();
    void SetSelectedState(bool selected);
    void SetBackgroundImage(const Vexo::VexoBundleObject& picture);
    Vexo::VexoBundleObject GetBackgroundImage() const;
    void SetBackgroundMaterial(Engine::Material* material);
    void SetOnClickListener(std::function<void()> action) { onClick = std::move(action); }
    bool IsSelected() const;

protected:
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::FreshOnCopy<std::function<void()>> onClick;
};

} // namespace Quabb::UI
