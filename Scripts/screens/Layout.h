#pragma once

#include "Engine/objects/Component.h"
#include "Engine/objects/Ref.h"

#include <string>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Quabb::Layout {

// A named set of objects a screen could be laid out with. Kept for the templates; no screen
// inflates one.
struct Layout {
    std::string Name;
    std::vector<Engine::Ref<Engine::SceneObject>> LayoutDefinitions;
};

class LayoutInflater : public Engine::Component {
public:
    std::vector<Layout> Layouts;

    LayoutInflater() = default;
    LayoutInflater(const LayoutInflater&) = default;

    void Inflate(int index) { (void)index; }
};

} // namespace Quabb::Layout
