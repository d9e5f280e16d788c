/*
 * Tells the framework about the game's data types and object templates in two separate steps.
 * RegisterScriptsModule hands over two callbacks: one describes the data types field by field, the
 * other pairs records with their extension types for the binary format. RegisterScriptsTemplates
 * calls the template registrations directly, so that objects can be built from them afterwards.
 */
#include "Scripts/ScriptsModule.h"

#include "Engine/reflect/ModuleBuilder.h"
#include "Engine/reflect/Registry.h"
#include "ExternalShared/media/post/PostEffectManager.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/LoadingGUIInternal.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/data/ImageContainer.h"
#include "Scripts/data/MapData.h"
#include "Scripts/data/MapManifest.h"
#include "Scripts/data/PlatformData.h"
#include "Scripts/data/QuabbData.h"
#include "Scripts/effects/GradientColor.h"
#include "Scripts/pictures/GameTemplates.h"
#include "Scripts/screens/ScreenTemplates.h"
#include "Scripts/screens/ingame/HintTemplates.h"
#include "Scripts/screens/menu/MenuTemplates.h"
#include "Scripts/screens/menu/MenuPanelTemplates.h"

namespace Quabb {

namespace {

constexpr const char* kNamespace = "Quabb";

// In the game's registration order.
void RegisterRecordPairs() {
    ByteSerializer::RegisterPair<AccessoryItem, AccessoryItemExtension>();
    ByteSerializer::RegisterPair<ButtonTheme, ButtonThemeExtension>();
    ByteSerializer::RegisterPair<ColorDatabase, ColorDatabaseExtension>();
    ByteSerializer::RegisterPair<GradientColor, GradientColorExtension>();
    ByteSerializer::RegisterPair<ImageContainer, ImageContainerExtension>();
    ByteSerializer::RegisterPair<PauseButtonDefinition, PauseButtonDefinitionExtension>();
    ByteSerializer::RegisterPair<PauseDependency, PauseDependencyExtension>();
    ByteSerializer::RegisterPair<PlatformData, PlatformDataExtension>();
    ByteSerializer::RegisterPair<RankingColor, RankingColorExtension>();
}

// Fields are tied to members by pointer and known by the string beside them. Renaming a C++ member
// leaves its registered name alone, while changing the string changes the name that reflection
// sees. A member without a line here is not described at all.
void RegisterTypes(Engine::Reflect::ModuleBuilder& module) {
    module.Struct<MapObject>("MapObject", kNamespace)
        .Field("a", &MapObject::Position)
        .Field("b", &MapObject::ID)
        .Field("c", &MapObject::Size);
    module.Class<MapData>("MapData", kNamespace)
        .Field("a", &MapData::Objects)
        .Field("b", &MapData::MapID)
        .Field("c", &MapData::MapVersion)
        .Field("d", &MapData::GameVersion)
        .Field("e", &MapData::Start2Score)
        .Field("f", &MapData::Start3Score)
        .Field("g", &MapData::Phases);
    // The names run a, c, d: a letter cannot be worked out from a field's position, so take it
    // from the string.
    module.Struct<MapManifestInfo>("MapManifestInfo", kNamespace)
        .Field("a", &MapManifestInfo::GameVersion)
        .Field("c", &MapManifestInfo::MapVersion)
        .Field("d", &MapManifestInfo::MapID);
    module.Class<MapManifest>("MapManifest", kNamespace)
        .Implements<ITarvoJsonSerializable>()
        .Field("a", &MapManifest::Info);
    module.Class<DefaultMapManifest>("DefaultMapManifest", kNamespace)
        .Implements<ITarvoJsonSerializable>()
        .Field("a", &DefaultMapManifest::Manifest);
    module.Struct<QuabbLevel>("QuabbLevel", kNamespace)
        .Field("a", &QuabbLevel::ID)
        .Field("b", &QuabbLevel::Score)
        .Field("c", &QuabbLevel::Stars);
    // C++ keeps no run-time list of a class's bases, so the interfaces are named by hand and have
    // to follow the class declaration. The field letters have gaps here as well, from d to f and
    // from g to i.
    module.Class<QuabbData>("QuabbData", kNamespace)
        .Implements<IOnCreateNew>()
        .Implements<IOnReBuild>()
        .Implements<ITarvoJsonSerializable>()
        .Field("a", &QuabbData::CompletedLevels)
        .Field("b", &QuabbData::HairIndex)
        .Field("c", &QuabbData::BodyIndex)
        .Field("d", &QuabbData::BackgroundTextureIndex)
        .Field("f", &QuabbData::Sound)
        .Field("g", &QuabbData::Music)
        .Field("i", &QuabbData::UserID)
        .Field("j", &QuabbData::EndlessBestScore)
        .Field("k", &QuabbData::Version)
        .Field("l", &QuabbData::NeedPushEndlessScore)
        .Field("m", &QuabbData::DifficultyBalancer)
        .Field("n", &QuabbData::TutorialsSeen)
        .Field("o", &QuabbData::AccessoriesIndex)
        .Field("p", &QuabbData::CloudID);
    // This type and the next are registered by name alone, without fields; their record pairs are
    // listed in RegisterRecordPairs.
    module.Class<ColorDatabase>("ColorDatabase", kNamespace);
    module.Class<ImageContainer>("ImageContainer", kNamespace);
    module.Class<PlatformData>("PlatformData", kNamespace)
        .Field("CollisionMatrix", &PlatformData::CollisionMatrix);
}

} // namespace

// Both calls pass a function on instead of describing anything here, so the receiver decides when
// it runs.
void RegisterScriptsModule() {
    Engine::Reflect::Registry::RegisterModule(kScriptsModuleName, RegisterTypes);
    ByteSerializer::AddModuleRegistration(&RegisterRecordPairs);
}

// This has to come before AppController::Initialize, which asks for the singleton that is loaded
// from one of these templates.
void RegisterScriptsTemplates() {
    AppController::RegisterTemplate();
    LoadingGUIInternal::RegisterTemplate();
    RegisterGameTemplates();
    UI::RegisterScreenTemplates();
    UI::RegisterHintTemplates();
    UI::RegisterMenuTemplates();
    UI::RegisterMenuPanelTemplates();
    // The pause and result panels blur the game behind them.
    PostEffectManager::RegisterTemplate();
}

} // namespace Quabb
