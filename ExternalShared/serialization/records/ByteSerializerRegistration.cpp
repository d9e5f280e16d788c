/*
 * Registers the RateHelper record pair; the routine is private, so ByteSerializer reaches it as a
 * friend.
 */
#include "ExternalShared/serialization/records/ByteSerializerRegistration.h"

#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/services/rate/RateHelperExtension.h"

namespace Vexo {

void ByteSerializerRegistration::RegisterAsSerializer() {
    ByteSerializer::RegisterPair<RateHelper, RateHelperExtension>();
}

} // namespace Vexo
