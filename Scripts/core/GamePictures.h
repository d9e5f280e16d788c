#pragma once

#include "Engine/core/Color.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "Scripts/core/EventListeners.h"
#include "Scripts/core/PlatformTypes.h"
#include "Scripts/core/PlayerForms.h"

#include <vector>

namespace Engine {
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
    // The character's figure: a body coloured by form with an eye, under `root`.
    static void AddFigure(Engine::SceneObject& root);
    // A flag standing at local x on the finish platform.
    static void AddFlag(Engine::SceneObject& root, float x);
};

// Colours the character's figure by the current form; the dead form None hides it.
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
