/*
 * Supplies the scene-change driver with the scene names and the data singletons to preload.
 */
#include "Scripts/app/LoadingHandlerGenerated.h"

#include "ExternalShared/localisation/LanguageManager.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/data/ImageContainer.h"
#include "Scripts/data/MapManifest.h"
#include "Scripts/data/PlatformData.h"

namespace Quabb {

const std::vector<std::string>& LoadingHandlerGenerated::Scenes() {
    // Order matters: each position must equal its SCENE_ constant, so "Loading" is third because
    // SCENE_LOADING is 2.
    static const std::vector<std::string> scenes = {"Startup", "Logo",     "Loading",
                                                    "Intro",   "MainMenu", "GameScene"};
    return scenes;
}

const LoadingHandler::PreloadTable& LoadingHandlerGenerated::IPreloadSingletons() {
    static LoadingHandler::PreloadTable table;
    // Refilled on every call, so the table holds the current instances; a reference returned
    // earlier sees the new content too.
    table = {ColorDatabase::Instance(), DefaultMapManifest::Instance(), ImageContainer::Instance(),
             LanguageManager::Instance(), PlatformData::Instance()};
    return table;
}

void LoadingHandlerGenerated::Initialize() {
    LoadingHandler::SetIPreloadSingletons(IPreloadSingletons());
    LoadingHandler::SetScenes(Scenes());
}

} // namespace Quabb
