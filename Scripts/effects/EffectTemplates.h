#pragma once

namespace Engine {
class SceneObject;
}

namespace Quabb {

// The templates of the game's effects: the death effect of every kind ("Effects/Death_Effect_*"),
// the form-change puff ("Effects/FormChangeEffect") and the action bar's sparkle
// ("Other/FormGUIChangeEffect"), all particle effects with a soft round particle.
void RegisterEffectTemplates();

// Two lightning bolts over a middle piece of an electric platform (copied with the piece, so
// a platform always carries an even number of them).
void AddLightningBolts(Engine::SceneObject& middlePiece);

} // namespace Quabb
