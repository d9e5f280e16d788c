#pragma once

#include "ExternalShared/media/VexoBundleObject.h"
#include "ExternalShared/serialization/loaders/ByteLoader.h"
#include "Scripts/player/PlayerForms.h"

#include <memory>
#include <string_view>

namespace Quabb {

// The content-bundle pictures of the ten forms' icons and the two star states: a preloaded
// binary data asset (Generated/ImageContainer_bs, written by the content tool from the
// bundle's GUIDs). A missing reference is null.
class ImageContainer : public ByteLoader<ImageContainer> {
public:
    static constexpr std::string_view TypeName = "ImageContainer";

    std::shared_ptr<Vexo::VexoBundleObject> FormHumanoid;
    std::shared_ptr<Vexo::VexoBundleObject> FormBalloon;
    std::shared_ptr<Vexo::VexoBundleObject> FormSpiked;
    std::shared_ptr<Vexo::VexoBundleObject> FormFish;
    std::shared_ptr<Vexo::VexoBundleObject> FormSkate;
    std::shared_ptr<Vexo::VexoBundleObject> FormSpider;
    std::shared_ptr<Vexo::VexoBundleObject> FormMole;
    std::shared_ptr<Vexo::VexoBundleObject> FormBulletproof;
    std::shared_ptr<Vexo::VexoBundleObject> FormGas;
    std::shared_ptr<Vexo::VexoBundleObject> FormLightningRod;
    std::shared_ptr<Vexo::VexoBundleObject> StarOn;
    std::shared_ptr<Vexo::VexoBundleObject> StarOff;

    ImageContainer() = default;

    // The icon of a form of the loaded container: Humanoid to LightningRod give their own, any
    // other value (None, or a value from outside data) the humanoid's.
    static std::shared_ptr<Vexo::VexoBundleObject> GetPlayerFormImage(PlayerForms form);
    std::shared_ptr<Vexo::VexoBundleObject> FormImage(PlayerForms form) const;
};

// Fields 1 to 10 the forms, 11 StarOn, 12 StarOff, each a bundle-reference record written when
// the reference exists. Reading into a container replaces only the fields present.
struct ImageContainerExtension {
    static void ToBSArray(const ImageContainer& value);
    static std::shared_ptr<ImageContainer> FromBSArray(std::shared_ptr<ImageContainer> value, ByteSerializer::Data data);
};

} // namespace Quabb
