#pragma once

#include "ExternalShared/runtime/behaviours/VexoSingleton.h"

#include <string_view>

namespace Engine {
class Component;
}

namespace Quabb::UI {

// Shows, hides and swaps the panels that implement IGUI, and adds, keeps or removes the
// blurred backdrop and the dark layer that the panels ask for with their marker components.
class PanelManager : public VexoSingleton<PanelManager> {
public:
    static constexpr std::string_view TypeName = "PanelManager";

    // Start-up hook; nothing to prepare.
    static void Initialize() {}

    static void Show(Engine::Component& control);
    static void Hide(Engine::Component& control);
    static void Replace(Engine::Component& from, Engine::Component& to);
};

} // namespace Quabb::UI
