#pragma once

#include <string_view>

namespace Engine {
class SceneObject;
}

namespace Quabb::UI {

// The themed button's template: a soft shadow, the dark silhouette under the face, the face
// (the clickable part), the label with its shadow, and a lock badge, hidden. The pictures are
// white, so a theme's gradients give them their colours.
inline constexpr std::string_view kQuabbButtonTemplate = "GUI/QuabbButton";

void BuildQuabbButton(Engine::SceneObject& root);
void RegisterQuabbButtonTemplate();

} // namespace Quabb::UI
