#pragma once

#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "ExternalShared/media/post/PostEffectManager.h"
#include "ExternalShared/ui/input/SharedEventSystem.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/screens/ingame/DarknessGUI.h"
#include "support/GameFixture.h"

namespace GameTests {

// A fresh host with the screens' templates registered and the shared event system up.
class ScreenFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The game's templates: the screens, the terrain, the blur.
        Quabb::RegisterScriptsTemplates();
        Vexo::UI::SharedEventSystem::Initilize();
    }
    void Step(int frames = 1, float dt = 1.0f / 64.0f) {
        for (int i = 0; i < frames; ++i)
            host->Step(dt);
    }
    void StepSeconds(float seconds, float dt = 1.0f / 64.0f) {
        for (float t = 0.0f; t < seconds; t += dt)
            host->Step(dt);
    }
};

} // namespace GameTests
