/*
 * Connects the services to the framework by adding entries to its shared lists: record pairs for
 * the binary format and start-up methods for the rate prompt and the ad networks. The start-up
 * methods are passed as addresses with the wave they belong to, so registration itself does not
 * call them.
 */
#include "ExternalShared/services/ServicesModule.h"

#include "ExternalShared/runtime/startup/FrameworkStartup.h"
#include "ExternalShared/serialization/records/ByteSerializerBuiltIns.h"
#include "ExternalShared/services/WebSocketEntryRecordPair.h"
#include "ExternalShared/services/ad/AdMobProxy.h"
#include "ExternalShared/services/ad/ChartboostProxy.h"
#include "ExternalShared/services/rate/RateHelper.h"
#include "ExternalShared/services/rate/RateHelperExtension.h"

namespace Vexo {

void RegisterServicesModule() {
    using ByteSerializerBuiltIns::Add;
    using ByteSerializerBuiltIns::Place;
    using Engine::StartupWave;
    Add(Place::WebSocketEntry, &ByteSerializer::RegisterPair<WebSocketEntry, WebSocketEntryExtension>);
    Add(Place::StoredRecords, &ByteSerializer::RegisterPair<RateHelper, RateHelperExtension>);
    AddFrameworkStartupMethod(FrameworkStartupPlace::RatePrompt,
                              {StartupWave::AfterFirstScene, "RateHelper.Init", &RateHelper::Init});
    // Both networks use the Advertising place, and AdMob's entry is added before Chartboost's.
    AddFrameworkStartupMethod(
        FrameworkStartupPlace::Advertising,
        {StartupWave::AfterFirstScene, "AdMobProxy.Initialize", &Ad::AdMobProxy::Initialize});
    AddFrameworkStartupMethod(FrameworkStartupPlace::Advertising,
                              {StartupWave::AfterFirstScene, "ChartboostProxy.InitializePlugin",
                               &Ad::ChartboostProxy::InitializePlugin});
}

} // namespace Vexo
