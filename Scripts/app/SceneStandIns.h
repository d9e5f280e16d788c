#pragma once

#include "Engine/routines/Routine.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/loading/ILoadingGUI.h"

namespace Quabb {

// The loading panel until the faded one exists: it raises the hub's scene-change events at the
// points the faded panel does, one frame after each.
class PlainLoadingPanel : public BaseBehaviour, public ILoadingGUI {
public:
    Engine::Routine Initialize() override;
    void OnProgressChanged(float, const std::string&) override {}
    // Raises the after-scene-change event with the active scene's build index, then the
    // scene-load-finished event.
    Engine::Routine OnFinish() override;
};

// The logo scene until the drawn logo exists: it starts the back-end set-up and login, runs
// the map download once the cloud is ready, and goes on to the main menu when both have
// ended, or after `MaxWaitSeconds` of unscaled time when the back end never answers.
class PlainLogo : public BaseBehaviour {
public:
    static constexpr double MaxWaitSeconds = 10.0;

protected:
    void Start() override;

private:
    Engine::Routine WaitForBackend();
};

} // namespace Quabb
