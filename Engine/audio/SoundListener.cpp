/*
 * Joins the host's sound system when enabled and leaves it when disabled or destroyed; without a
 * current host these calls do nothing.
 */
#include "Engine/audio/SoundListener.h"

#include "Engine/audio/SoundSystem.h"
#include "Engine/loop/Host.h"

namespace Engine {

SoundListener::~SoundListener() {
    if (Host* host = Host::CurrentOrNull()) host->Sound().RemoveListener(*this);
}

void SoundListener::OnEnable() {
    if (Host* host = Host::CurrentOrNull()) host->Sound().AddListener(*this);
}

void SoundListener::OnDisable() {
    if (Host* host = Host::CurrentOrNull()) host->Sound().RemoveListener(*this);
}

} // namespace Engine
