#pragma once

#include "Engine/objects/Ref.h"
#include "ExternalShared/ui/scroll/ScrollRectElement.h"
#include "ExternalShared/ui/scroll/ScrollRectElementBasePool.h"

namespace Engine {
class Label;
class SceneObject;
} // namespace Engine
namespace Vexo::UI {
class RuntimeImage;
}

namespace Quabb::UI {

struct EndlessModeRankElement;

// The view of one ranking row: the rank in a circle, the name and the distance, in the player's
// colours with a white border on the player's own row.
class EndlessModeRankElementGUI : public Vexo::UI::ScrollRectElement {
public:
    Engine::Ref<Engine::SceneObject> WhiteBorder;
    Engine::Ref<Vexo::UI::RuntimeImage> Background;
    Engine::Ref<Vexo::UI::RuntimeImage> RankCircle;
    Engine::Ref<Engine::Label> RankText;
    Engine::Ref<Engine::Label> PlayerNameText;
    Engine::Ref<Engine::Label> DistanceText;
    // The shadows under the three texts, in the same order.
    Engine::Ref<Engine::Label> RankShadow;
    Engine::Ref<Engine::Label> PlayerNameShadow;
    Engine::Ref<Engine::Label> DistanceShadow;

    EndlessModeRankElementGUI() = default;
    EndlessModeRankElementGUI(const EndlessModeRankElementGUI&) = default;

    void Setup(const EndlessModeRankElement& row);

protected:
    void RemapReferences(const Engine::CloneMap& map) override;
};

// The row views of the ranking list.
class EndlessModeRankElementPool : public Vexo::UI::ScrollRectElementBasePool<EndlessModeRankElementGUI> {
public:
    // Back to the first view for the capacity now, every row object of the container hidden.
    void Reset() override;
};

} // namespace Quabb::UI
