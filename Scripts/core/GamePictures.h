#pragma once

#include "Engine/core/Color.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "Scripts/core/EventListeners.h"
#include "Scripts/core/PlatformTypes.h"
#include "Scripts/core/PlayerForms.h"

#include <string>
#include <vector>

namespace Engine {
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
    // The character's figure: a body coloured by form with an eye, under `root`.
    static void AddFigure(Engine::SceneObject& root);
    // A flag standing at local x on the finish platform.
    static void AddFlag(Engine::SceneObject& root, float x);
};

// Colours the plain figure by the current form (the drawn figures are one model per form);
// the dead form None hides it.
class FormLook : public BaseBehaviour, public IOnPlayerFormChangedListener {
public:
    void OnPlayerFormChanged(PlayerForms previousForm, PlayerForms newForm, bool needAnimation) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Engine::SpriteDrawer*> parts_;
};

} // namespace Quabb
