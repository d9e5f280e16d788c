#pragma once

#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"

namespace Engine {
class Host;
}

namespace Managers {

// The only job of the start-up scene 0: make itself permanent, fix the frame rate at 60 and
// load scene 1 directly (no loading scene); afterwards it forwards quit and pause to the
// platform services.
class ApplicationStateManager : public BaseBehaviour {
public:
    static constexpr int TargetFrameRate = 60;

    // After the first scene: the engine's log is on exactly in debug builds.
    static void Init();
    // Registers all the framework's start-up methods (Vexo::AddFrameworkStartupMethods),
    // Init among them.
    static void AddStartupMethods(Engine::Host& host);
    // The builder of scene 0: one object carrying this component.
    static void BuildStartupScene();

protected:
    void Start() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
};

} // namespace Managers
