#pragma once

namespace Vexo {

// Adds what localisation brings to the framework's shared lists: the language records among the
// binary format's built-in records and the language table's start-up method.
void RegisterLocalisationModule();

} // namespace Vexo
