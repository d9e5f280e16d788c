/*
 * Looks up pictures by form and saves and loads them, all through one table of member pointers, so
 * that table's order decides both the form numbers and the stored field numbers it answers to.
 * Lookups by form go through the loaded instance; changing the order would misread data already
 * stored.
 */
#include "Scripts/data/ImageContainer.h"

#include "ExternalShared/media/VexoBundleRecordPairs.h"
#include "ExternalShared/serialization/ByteSerializerFields.h"

#include <array>

namespace Quabb {

namespace {
using Member = std::shared_ptr<Vexo::VexoBundleObject> ImageContainer::*;
// In field order: field n is Members[n - 1].
constexpr std::array<Member, 12> Members = {
    &ImageContainer::FormHumanoid, &ImageContainer::FormBalloon,     &ImageContainer::FormSpiked,
    &ImageContainer::FormFish,     &ImageContainer::FormSkate,       &ImageContainer::FormSpider,
    &ImageContainer::FormMole,     &ImageContainer::FormBulletproof, &ImageContainer::FormGas,
    &ImageContainer::FormLightningRod, &ImageContainer::StarOn,      &ImageContainer::StarOff,
};
} // namespace

std::shared_ptr<Vexo::VexoBundleObject> ImageContainer::FormImage(PlayerForms form) const {
    const int index = static_cast<int>(form);
    if (index < static_cast<int>(PlayerForms::Humanoid) || index > static_cast<int>(PlayerForms::LightningRod)) {
        return FormHumanoid;
    }
    // The form number doubles as its field number, so form 2 reads slot 1, the balloon; the range
    // check above keeps the index inside the table.
    return this->*Members[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<Vexo::VexoBundleObject> ImageContainer::GetPlayerFormImage(PlayerForms form) {
    const std::shared_ptr<ImageContainer> container = Instance();
    return container ? container->FormImage(form) : nullptr;
}

void ImageContainerExtension::ToBSArray(const ImageContainer& value) {
    for (std::size_t i = 0; i < Members.size(); ++i) {
        ByteSerializerFields::Record<Vexo::VexoBundleObjectExtension>(static_cast<int>(i + 1), value.*Members[i]);
    }
}

std::shared_ptr<ImageContainer> ImageContainerExtension::FromBSArray(std::shared_ptr<ImageContainer> value,
                                                                     ByteSerializer::Data data) {
    int field = ByteSerializer::ReadToken(data);
    // Data with no fields returns the pointer it was given, so a null stays null.
    if (field > 0 && !value) value = std::make_shared<ImageContainer>();
    while (field > 0) {
        if (field >= 1 && field <= static_cast<int>(Members.size())) {
            (*value).*Members[static_cast<std::size_t>(field - 1)] =
                ByteSerializerFields::ReadRecord<Vexo::VexoBundleObjectExtension, Vexo::VexoBundleObject>(data);
        } else {
            // An unknown field is passed over so that the next token read belongs to the following
            // field.
            ByteSerializer::ReadSkip(data);
        }
        field = ByteSerializer::ReadToken(data);
    }
    return value;
}

} // namespace Quabb
