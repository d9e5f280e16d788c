#pragma once

class ByteSerializer;

namespace Vexo {

// The framework module's records for the binary format, registered right after the
// built-in types and before the game's. Each module keeps a class of this name in its own
// namespace and hands its routine to ByteSerializer::AddModuleRegistration at start-up.
class ByteSerializerRegistration {
    friend class ::ByteSerializer;

    // The stored rate-prompt record.
    static void RegisterAsSerializer();
};

} // namespace Vexo
