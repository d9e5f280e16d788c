#pragma once

// What stays process-wide from one engine host to the next: the type registry and the
// serializers' tables built from it, the resource entries, the preference stores, the deployment
// settings, the install's folders and the log. Everything of a running game ends with its host;
// every game fixture starts and ends with this one reset, then makes a host.

#include "Engine/core/Log.h"
#include "Engine/platform/DeploymentSettings.h"
#include "Engine/platform/Paths.h"
#include "Engine/platform/Preferences.h"
#include "Engine/reflect/Registry.h"
#include "Engine/resources/Resources.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/serialization/json/JsonMapper.h"

namespace TestSupport {

inline void ResetProcessState() {
    ByteSerializer::ResetForTests();
    WJson::JsonMapper::ResetForTests();
    Engine::Reflect::Registry::ResetForTests();
    Engine::Resources::ResetForTests();
    Engine::Preferences::ResetForTests();
    Engine::ProtectedStore::ResetForTests();
    Engine::DeploymentSettings::ResetForTests();
    Engine::Paths::ResetForTests();
    Engine::Log::ResetForTests();
}

} // namespace TestSupport
