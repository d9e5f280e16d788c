#pragma once

#include "Engine/core/Color.h"
#include "Scripts/platforms/PlatformTypes.h"
#include "Scripts/player/PlayerForms.h"

#include <string>
#include <vector>

namespace Engine {
class Material;
class SceneObject;
class Sprite;
class SpriteDrawer;
} // namespace Engine

namespace Quabb {

// Where a piece sits in its platform: the first, a middle one or the last.
enum class PieceSide { Start, Middle, End };

// The pictures of the game scene: the drawn art of the content bundle (platform pieces by kind,
// the character's forms, a sky with clouds and hills), or, where the bundle is missing (tests),
// plain blocks coloured by kind and form. Pictures are made once per host, on first use.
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

    // Draws a platform piece of `kind` on `piece`: the platform's rounded ends on its start and
    // end pieces, its surface on the walking line.
    static void AddPiece(Engine::SceneObject& piece, PlatformTypes kind, PieceSide side);
    // The bundle path of a kind's piece picture ("Pictures/Platforms/IceLeft.png") and of a
    // form's figure.
    static std::string PiecePath(PlatformTypes kind, PieceSide side);
    static std::string FormPath(PlayerForms form);
    // A flag standing at local x on the finish platform.
    static void AddFlag(Engine::SceneObject& root, float x);
    // The finish button lying at local x on the finish platform, drawn up; `pressed` gets its
    // pressed picture.
    static Engine::SpriteDrawer* AddFinishButton(Engine::SceneObject& root, float x, Engine::Sprite*& pressed);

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
