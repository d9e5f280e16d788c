/*
 * Stores an on/off flag and hands the matching picture to the image on the same object; without an
 * image only the flag changes.
 */
#include "ExternalShared/ui/image/RuntimeImageSwitcher.h"

#include "Engine/objects/SceneObject.h"

namespace Vexo::UI {

RuntimeImage* RuntimeImageSwitcher::Graphic() {
    if (!graphic) graphic = Owner().GetComponent<RuntimeImage>();
    return graphic.Get();
}

void RuntimeImageSwitcher::IsOn(bool value) {
    isOn = value;
    if (RuntimeImage* image = Graphic()) image->textureObj(isOn ? OnSprite : OffSprite);
}

} // namespace Vexo::UI
