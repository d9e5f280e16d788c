#pragma once

namespace Vexo {

// Adds what the services bring to the framework's shared lists: the web-socket entry and the
// stored rate-prompt record among the binary format's built-in records, and the start-up methods
// of the rate prompt and the advertising networks.
void RegisterServicesModule();

} // namespace Vexo
