#pragma once

#include "Engine/core/Color.h"
#include "Scripts/core/PlatformTypes.h"
#include "Scripts/core/PlayerForms.h"

#include <vector>

namespace Engine {
class Material;
class SceneObject;
class Sprite;
class SpriteDrawer;
} // namespace Engine

namespace Quabb {

// The plain pictures of the game scene until the drawn art exists: a block per platform piece
// coloured by kind, a figure coloured by form, a flag on the finish and a sky background.
// Pictures are made once per host, on first use.
class GamePictures {
public:
    static Engine::Color KindColor(PlatformTypes kind);
    static Engine::Color FormColor(PlayerForms form);

    // One unit square hanging below its origin (a platform piece, its top the ground).
    static Engine::Sprite* Block();
    // One unit square standing on its origin.
    static Engine::Sprite* Standing();
    // Ten units wide and high, centred: sky over hills, repeating sideways.
    static Engine::Sprite* Sky();

    // Draws a platform piece of `kind` on `piece`; `edge` darkens the start and end pieces.
    static void AddPiece(Engine::SceneObject& piece, PlatformTypes kind, bool edge);
    // A flag standing at local x on the finish platform.
    static void AddFlag(Engine::SceneObject& root, float x);

    // A soft round dot for particles.
    static Engine::Material* DotMaterial();
    // The model of one form under `model`: a body in the form's colour with the form's marks,
    // and the six accessories (inactive), whose objects are appended to `accessories`.
    static void AddFormModel(Engine::SceneObject& model, PlayerForms form,
                             std::vector<Engine::SceneObject*>& accessories);
    // The drops of a water splash on `root`, thrown along its forward axis.
    static void AddSplash(Engine::SceneObject& root);
    // The dust kicked up behind the running character.
    static void AddTrail(Engine::SceneObject& root);
    // A platform's decoration particles on `root` (a middle piece), quiet until the character
    // comes near: bubbles over water, gas puffs over a gas field, glints over ice.
    static void AddDecoration(Engine::SceneObject& root, PlatformTypes kind);
    // The tunnel line drawn behind a digging mole.
    static void StyleTunnel(Engine::SceneObject& root);
};

} // namespace Quabb
