/*
 * Starts and stops the current host's busy spinner through one client shared by all callers; with
 * no current host, both calls do nothing.
 */
#include "ExternalAndroid/devices/HandheldManager.h"

#include "Engine/loop/Host.h"
#include "Engine/platform/BusyIndicator.h"

IHandheld& HandheldManager::Factory() {
    static HandheldAndroidClient client;
    return client;
}

void HandheldAndroidClient::StartIndicator() {
    if (Engine::Host* host = Engine::Host::CurrentOrNull()) {
        Engine::BusyIndicator::Of(*host).Start(Engine::BusyIndicator::Size::Small);
    }
}

void HandheldAndroidClient::StopIndicator() {
    if (Engine::Host* host = Engine::Host::CurrentOrNull()) Engine::BusyIndicator::Of(*host).Stop();
}
