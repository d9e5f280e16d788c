#pragma once

#include "ExternalShared/runtime/loading/LoadingHandler.h"

#include <string>
#include <vector>

namespace Quabb {

// The scene table by build index and the data singletons preloaded at every scene change.
class LoadingHandlerGenerated {
public:
    static constexpr int SCENE_STARTUP = 0;
    static constexpr int SCENE_LOGO = 1;
    static constexpr int SCENE_LOADING = 2;
    static constexpr int SCENE_INTRO = 3;
    static constexpr int SCENE_MAINMENU = 4;
    static constexpr int SCENE_GAMESCENE = 5;

    static const std::vector<std::string>& Scenes();
    // Built on first use; building it loads each data asset of the list.
    static const LoadingHandler::PreloadTable& IPreloadSingletons();

    // Start-up method before the first scene: hands both tables to the scene-change driver.
    static void Initialize();
};

} // namespace Quabb
