#pragma once

#include "Engine/objects/SceneObject.h"
#include "Scripts/screens/menu/MainMenuPlayer.h"

namespace Quabb::UI {

// The character figure that the skin and accessory pages and the endless panel show while they
// are open: the main menu's panel figure, made from its template on first use.
struct MenuFigure {
    static void SetShown(bool shown) {
        if (MainMenuPlayer* figure = MainMenuPlayer::Instance()) figure->Owner().SetActive(shown);
    }
};

} // namespace Quabb::UI
