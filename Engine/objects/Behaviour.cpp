/*
 * Stores a behaviour's enabled flag and tells the current host only when an attached one really
 * changes.
 */
#include "Engine/objects/Behaviour.h"

#include "Engine/loop/Host.h"

namespace Engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_ == nullptr) return;
    if (Host* host = Host::CurrentOrNull()) host->SetEnabled(*this, enabled);
}

} // namespace Engine
