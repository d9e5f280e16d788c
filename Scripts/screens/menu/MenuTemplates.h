#pragma once

#include <vector>

namespace Engine {
class SceneObject;
}

namespace Quabb::UI {

// The main menu's templates: the map button, the panels' figure and the menu's button row.
void RegisterMenuTemplates();

// The path figure's animated model under `figure`: idle poses by "IdleAnim", the jump posed by
// "JumpTime"; the accessories of the model are appended to `accessories` (one per index).
void BuildMenuFigure(Engine::SceneObject& figure, std::vector<Engine::SceneObject*>& accessories);

} // namespace Quabb::UI
