#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/media/VexoBundleObject.h"
#include "ExternalShared/ui/image/RuntimeImage.h"

namespace Vexo::UI {

// Switches the runtime image on its object between an on and an off picture.
class RuntimeImageSwitcher : public Engine::Behaviour {
public:
    RuntimeImageSwitcher() = default;
    // A copy finds its own object's image on first use.
    RuntimeImageSwitcher(const RuntimeImageSwitcher&) = default;

    VexoBundleObject OffSprite;
    VexoBundleObject OnSprite;

    // The image on the same object, looked up on first use and kept.
    RuntimeImage* Graphic();
    bool IsOn() const { return isOn; }
    // Stores the value and shows `OnSprite` when on, `OffSprite` when off.
    void IsOn(bool value);

private:
    Engine::FreshOnCopy<Engine::Ref<RuntimeImage>> graphic;
    bool isOn = false;
};

} // namespace Vexo::UI
