#pragma once

#include "Engine/objects/Component.h"
#include "Engine/objects/Ref.h"

namespace Engine {
class SpriteDrawer;
}

namespace Quabb {

// One star under a map button: full for a star the map has earned.
class SelectorStar : public Engine::Component {
public:
    Engine::Ref<Engine::SpriteDrawer> StarSprite;

    SelectorStar() = default;
    SelectorStar(const SelectorStar&) = default;

    void HasStar(bool has);

protected:
    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Quabb
