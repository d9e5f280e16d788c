/*
 * Creates a default gradient and converts gradients to and from a stream of numbered fields.
 * ToBSArray and FromBSArray have to agree on the field numbers, since the reader picks the colour
 * to fill by number alone.
 */
#include "Scripts/effects/GradientColor.h"

#include "ExternalShared/media/ColorExtension.h"
#include "ExternalShared/serialization/ByteSerializerFields.h"
#include "ExternalShared/serialization/records/MathRecordPairs.h"

namespace Quabb {

std::shared_ptr<GradientColor> GradientColor::CreateNew() {
    auto gradient = std::make_shared<GradientColor>();
    gradient->Name = "New Color";
    gradient->StartColor = Engine::Color::White();
    gradient->EndColor = Engine::Color::White();
    return gradient;
}

void GradientColorExtension::ToBSArray(const GradientColor& value) {
    ByteSerializerFields::ValueRecord<ColorExtension>(1, value.StartColor);
    ByteSerializerFields::ValueRecord<ColorExtension>(2, value.EndColor);
}

std::shared_ptr<GradientColor> GradientColorExtension::FromBSArray(std::shared_ptr<GradientColor> value,
                                                                   ByteSerializer::Data data) {
    int field = ByteSerializer::ReadToken(data);
    // A record without fields creates nothing, so a null value stays null; an object passed in is
    // filled in place.
    if (field > 0 && !value) value = std::make_shared<GradientColor>();
    while (field > 0) {
        switch (field) {
        case 1: value->StartColor = ByteSerializerFields::ReadValueRecord<ColorExtension, Engine::Color>(data); break;
        case 2: value->EndColor = ByteSerializerFields::ReadValueRecord<ColorExtension, Engine::Color>(data); break;
        // Skipping the content of an unknown field puts the next ReadToken at the start of a
        // field.
        default: ByteSerializer::ReadSkip(data); break;
        }
        field = ByteSerializer::ReadToken(data);
    }
    return value;
}

} // namespace Quabb
