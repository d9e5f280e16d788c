#pragma once

#include "Engine/objects/Behaviour.h"

#include <memory>

namespace Vexo {

class RuntimeAtlas;

// Sits on a canvas's object and takes the canvas's atlas with it: when the canvas goes, the
// atlas is destroyed and leaves the registry, so a later canvas of that name starts afresh.
class RuntimeAtlasCanvasBehaviour : public Engine::Behaviour {
public:
    std::shared_ptr<RuntimeAtlas> atlas;

protected:
    void OnDestroy() override;
};

} // namespace Vexo
