#pragma once

namespace Vexo {

// Adds the media records to the binary format's built-in records: the colour, the
// content-bundle manifest records, the mesh-combiner records and the vertex helper.
void RegisterMediaModule();

} // namespace Vexo
