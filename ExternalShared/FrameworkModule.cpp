/*
 * Announces the framework in two stages: the folder functions run first, then a callback handed to
 * the type registry describes the types on a module builder. RegisterFrameworkModule performs both
 * stages, so its callers need not run the folder stage themselves.
 */
#include "ExternalShared/FrameworkModule.h"

#include "Engine/reflect/ModuleBuilder.h"
#include "Engine/reflect/Registry.h"
#include "ExternalShared/localisation/LocalisationModule.h"
#include "ExternalShared/localisation/LocalisationTypes.h"
#include "ExternalShared/media/ColorList.h"
#include "ExternalShared/media/MediaModule.h"
#include "ExternalShared/media/VexoBundleData.h"
#include "ExternalShared/serialization/DateHelper.h"
#include "ExternalShared/serialization/Decimal.h"
#include "ExternalShared/serialization/SerializationModule.h"
#include "ExternalShared/serialization/storage/SyncableObject.h"
#include "ExternalShared/services/ServicesModule.h"
#include "ExternalShared/services/analytics/AnalyticsHolder.h"
#include "ExternalShared/services/rate/RateHelper.h"

namespace Vexo {

void RegisterFrameworkFolders() {
    RegisterLocalisationModule();
    RegisterMediaModule();
    RegisterSerializationModule();
    RegisterServicesModule();
}

void RegisterFrameworkModule() {
    RegisterFrameworkFolders();
    // The lambda captures nothing, so it depends on no local of this function and stays valid if
    // it is run later. A new framework type group needs its own call in here, next to the others.
    Engine::Reflect::Registry::RegisterModule(kFrameworkModuleName, [](Engine::Reflect::ModuleBuilder& module) {
        RegisterStorageTypes(module);
        RegisterLocalisationTypes(module);
        RegisterRateHelperType(module);
        RegisterAnalyticsTypes(module);
        RegisterVexoBundleDataType(module);
        RegisterColorListType(module);
        // Values without fields that the serializers write as text or numbers of their own;
        // registered so that messages and element names give them plain names.
        module.Struct<Vexo::Helpers::DateTime>("DateTime", "System");
        module.Struct<Vexo::Helpers::Decimal>("Decimal", "System");
    });
}

} // namespace Vexo
