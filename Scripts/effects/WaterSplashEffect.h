#pragma once

#include "Engine/core/Vector3.h"
#include "ExternalShared/ui/effects/ParticleSystemPoolBehaviour.h"

#include <string_view>

namespace Quabb {

// The splash where the character enters or leaves water: a pooled burst of drops that goes
// back to its pool once its last drop has fallen, so the pool's few objects serve every splash.
class WaterSplashEffect : public ParticleSystemPoolBehaviour {
public:
    static constexpr std::string_view TemplatePath = "Effects/Watersplash_Effect";

    // A splash from the pool at `position`, turned -90 degrees about x like the template
    // expects; none when the template is missing.
    static WaterSplashEffect* Spawn(const Engine::Vector3& position);
};

} // namespace Quabb
