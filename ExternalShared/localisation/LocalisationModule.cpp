/*
 * Ties localisation into the framework by handing over two function addresses, without calling
 * either here. LanguageManager::Init is set for the wave after the first scene, so registering
 * does not build the table.
 */
#include "ExternalShared/localisation/LocalisationModule.h"

#include "ExternalShared/localisation/LanguageManager.h"
#include "ExternalShared/localisation/LanguageRecordPairs.h"
#include "ExternalShared/runtime/startup/FrameworkStartup.h"
#include "ExternalShared/serialization/records/ByteSerializerBuiltIns.h"

namespace Vexo {

void RegisterLocalisationModule() {
    ByteSerializerBuiltIns::Add(ByteSerializerBuiltIns::Place::Localisation, &RegisterLanguageRecordPairs);
    AddFrameworkStartupMethod(
        FrameworkStartupPlace::Localisation,
        {Engine::StartupWave::AfterFirstScene, "LanguageManager.Init", &LanguageManager::Init});
}

} // namespace Vexo
