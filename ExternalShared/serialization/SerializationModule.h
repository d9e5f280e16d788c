#pragma once

namespace Vexo {

// Adds the local storage's start-up method to the framework's start-up list (the serializer's
// own built-in records need no call).
void RegisterSerializationModule();

} // namespace Vexo
