#pragma once

#include "Scripts/screens/options/SelectableImage.h"

namespace Quabb {
class GradientColor;
}

namespace Quabb::UI {

class UIGradient;

// A colour swatch of the skin page, painted with a skin gradient.
class SkinImage : public SelectableImage {
public:
    Engine::Ref<UIGradient> BackgroundGradient;

    SkinImage() = default;
    SkinImage(const SkinImage&) = default;

    void Initialize() override;
    void ApplyTheme(const GradientColor& color);

protected:
    void RemapReferences(const Engine::CloneMap& map) override;
};

// An accessory choice: the accessory's picture over the slot.
class AccessoriesSelectorImage : public SelectableImage {
public:
    Engine::Ref<Engine::SceneObject> Accessory;

    AccessoriesSelectorImage() = default;
    AccessoriesSelectorImage(const AccessoriesSelectorImage&) = default;

    void SetAccessoryImage(const Vexo::VexoBundleObject& picture);

protected:
    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Quabb::UI
