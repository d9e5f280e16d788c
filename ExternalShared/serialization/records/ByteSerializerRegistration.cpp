#include "ExternalShared/serialization/records/ByteSerializerRegistration.h"

#include "ExternalShared/serialization/ByteSerializer.h"

namespace Vexo {

void ByteSerializerRegistration::RegisterAsSerializer() {}

} // namespace Vexo
