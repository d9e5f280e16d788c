/*
 * Turns key presses, or the course ahead, into action bar presses sent through EventQueue. The
 * digit route maps a key straight to a form. The automatic route reads the map's platform list
 * from the player's current index onward, looking first for an unbroken wall directly ahead and
 * then for the next platform that is not a wall. Both routes send the form with a button index one
 * less than its number.
 */
#include "app/KeyboardForms.h"

#include "Engine/input/Input.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/app/MapController.h"
#include "Scripts/platforms/Platform.h"
#include "Scripts/player/PlayerController.h"
#include "Scripts/player/PlayerForms.h"
#include "Scripts/hazards/WallDestructor.h"

namespace Quabb {

PlatformTypes NextStandingKind(int index) {
    const BufferedList<Engine::Ref<Platform>>& list = MapController::PlatformList();
    for (int i = index + 1; i < list.Length; ++i) {
        const Platform* platform = list.Buffer[i].Get();
        if (platform != nullptr && platform->PlatformType != PlatformTypes::Wall)
            return platform->PlatformType;
    }
    return PlatformTypes::None;
}

bool WholeWallAhead(const PlayerController& player) {
    const BufferedList<Engine::Ref<Platform>>& list = MapController::PlatformList();
    const int index = player.currentPlatformIndex() + 1;
    // On the last platform the index equals Length, so there is no next entry to read.
    if (index >= list.Length) return false;
    Platform* wall = list.Buffer[index].Get();
    if (wall == nullptr || wall->PlatformType != PlatformTypes::Wall) return false;
    const auto* destructor = wall->Owner().GetComponent<WallDestructor>();
    if (destructor != nullptr && destructor->IsBroken()) return false;
    // Once the character's x reaches the wall's end, the wall no longer counts and the form is
    // chosen for the platform behind it.
    return player.GetTransform().Position().x < wall->EndOfPlatform.x;
}

void PickFormForNextPlatform(const PlayerController& player) {
    if (player.isDead() || player.isLanded() || player.IsInputPaused()) return;
    const PlatformTypes next =
        WholeWallAhead(player) ? PlatformTypes::Wall : NextStandingKind(player.currentPlatformIndex());
    if (next == PlatformTypes::None) return;
    const PlayerForms form = PlayerController::GetFirstSuitablePlayerform(next);
    // Update runs this every frame, so a form already worn must not be pressed again.
    if (form != player.currentPlayerForm)
        EventQueue::NotifyOnActionBarButtonPressed(form, static_cast<int>(form) - 1);
}

void KeyboardForms::Update() {
    for (int digit = 0; digit <= 9; ++digit) {
        const auto key = static_cast<Engine::Key>(static_cast<int>(Engine::Key::Digit0) + digit);
        if (!Engine::Input::KeyWentDown(key)) continue;
        // Key 0 gives form 10 and button index 9; key 1 gives form 1 and index 0.
        const int form = digit == 0 ? 10 : digit;
        EventQueue::NotifyOnActionBarButtonPressed(static_cast<PlayerForms>(form), form - 1);
    }
    if (AutoPick && PlayerController::Initialized()) PickFormForNextPlatform(*PlayerController::Instance());
}

} // namespace Quabb
