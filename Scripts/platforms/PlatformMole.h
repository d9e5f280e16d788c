#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "Engine/physics/Shapes2D.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/platforms/Platform.h"

#include <vector>

namespace Quabb {

// Mole ground: the edge colliders of the tunnel under the platform are solid only while the
// character is in Mole form, so a mole walks along the tunnel and every other form along the
// surface line.
class PlatformMole : public Platform, public IOnPlayerFormChangedListener {
public:
    PlatformMole() = default;
    PlatformMole(const PlatformMole&) = default;

    Engine::FreshOnCopy<std::vector<Engine::Ref<Engine::EdgeShape2D>>> MoleCollider;

    void ResizePlatform() override;
    void OnPlayerFormChanged(PlayerForms previousForm, PlayerForms newForm, bool needAnimation) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::FreshOnCopy<std::vector<Engine::EdgeShape2D*>> scratch;
};

} // namespace Quabb
