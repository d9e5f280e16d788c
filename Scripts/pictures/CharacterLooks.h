#pragma once

#include "Scripts/player/PlayerForms.h"

#include <string>

namespace Engine {
class SceneObject;
} // namespace Engine

namespace Quabb {

// The character's chosen looks from the content bundle: fills the game's `Images` with one skin
// texture per skin choice of the options panel, the frozen skin, the body and hair materials
// the character is drawn with and the selected map face per body choice, then lets `Images`
// follow the saved choices. Each form model wears its body and hair patches in those materials.
class CharacterLooks {
public:
    // The bundle path of skin choice `index` ("Pictures/Skins/Skin0.png"), of the frozen skin
    // and of the selected map face in body choice `index`.
    static std::string SkinPath(int index);
    static std::string FrozenPath();
    static std::string SelectedFacePath(int index);

    // Start-up, before the saved record is first read: the record keeps only the choices the
    // filled lists have. Without the bundle `Images` stays empty and the character plain.
    static void Install();

    // The body and hair patches of one form model under `figure` (the drawn figure, its units
    // the picture's), drawn in the `Images` materials; none when `Images` has no materials.
    static void AddPatches(Engine::SceneObject& figure, PlayerForms form);
};

} // namespace Quabb
