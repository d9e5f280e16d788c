/*
 * Plays by itself: in mid-air it works out the form the next obstacle needs and changes to it.
 * FormForNextPlatform makes the decision from the platform list and the player's state, giving an
 * unbroken wall priority over the platform behind it. Two paths act on the result:
 * PickFormForNextPlatform sends the button event directly, while AutoPlayer::Update taps the real
 * button through the input queue, spread over two calls.
 */
#include "app/AutoPlayer.h"

#include "Engine/input/Input.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/collections/BufferedList.h"
#include "Scripts/app/MapController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/hazards/WallDestructor.h"
#include "Scripts/platforms/Platform.h"
#include "Scripts/player/PlayerController.h"
#include "Scripts/screens/ingame/ActionbarGUI.h"

namespace Quabb {

namespace {
// Press and lift have to carry the same finger id to form one tap.
constexpr int kFinger = 0;
} // namespace

// Walls and empty entries are passed over: from index 3, with walls at 4 and 5, the answer is the
// kind of platform 6. None means nothing is left ahead.
PlatformTypes NextStandingKind(int index) {
    const BufferedList<Engine::Ref<Platform>>& list = MapController::PlatformList();
    for (int i = index + 1; i < list.Length; ++i) {
        const Platform* platform = list.Buffer[i].Get();
        if (platform != nullptr && platform->PlatformType != PlatformTypes::Wall) return platform->PlatformType;
    }
    return PlatformTypes::None;
}

bool WholeWallAhead(const PlayerController& player) {
    // Walls may stand in a row before the next platform; the first whole one ahead counts.
    const BufferedList<Engine::Ref<Platform>>& list = MapController::PlatformList();
    const float x = player.GetTransform().Position().x;
    for (int index = player.currentPlatformIndex() + 1; index < list.Length; ++index) {
        Platform* wall = list.Buffer[index].Get();
        // The search ends at the first entry that is not a wall, so a wall beyond the next
        // platform does not count yet.
        if (wall == nullptr || wall->PlatformType != PlatformTypes::Wall) return false;
        const auto* destructor = wall->Owner().GetComponent<WallDestructor>();
        // A wall without a destructor counts as whole. Broken walls, and those whose end the
        // player has reached, are skipped and the next in the row is tried.
        if ((destructor == nullptr || !destructor->IsBroken()) && x < wall->EndOfPlatform.x) return true;
    }
    return false;
}

std::optional<PlayerForms> FormForNextPlatform(const PlayerController& player) {
    // A form is chosen only in the air; while the player stands, is dead or has input paused,
    // there is no answer.
    if (player.isDead() || player.isLanded() || player.IsInputPaused()) return std::nullopt;
    const PlatformTypes next =
        WholeWallAhead(player) ? PlatformTypes::Wall : NextStandingKind(player.currentPlatformIndex());
    if (next == PlatformTypes::None) return std::nullopt;
    const PlayerForms form = PlayerController::GetFirstSuitablePlayerform(next);
    // No answer when the form already fits, which is what stops the repeated tapping after a
    // successful change.
    if (form == player.currentPlayerForm) return std::nullopt;
    return form;
}

void PickFormForNextPlatform(const PlayerController& player) {
    // The button index sent is the form's number less one, so form 1 goes out as index 0. Neither
    // the bar nor a touch is involved.
    if (const std::optional<PlayerForms> form = FormForNextPlatform(player))
        EventQueue::NotifyOnActionBarButtonPressed(*form, static_cast<int>(*form) - 1);
}

void AutoPlayer::Update() {
    if (!Enabled) return;
    // A tap is a press in one frame and a lift in the next.
    if (fingerDown_) {
        // Lifts at the remembered point without looking at the bar again, so the tap is completed
        // even if the button has moved or gone since.
        Engine::Input::QueueTouch(kFinger, Engine::TouchPhase::Released, lastAt_);
        fingerDown_ = false;
        return;
    }
    if (!PlayerController::Initialized()) return;
    const std::optional<PlayerForms> form = FormForNextPlatform(*PlayerController::Instance());
    UI::ActionbarGUI* bar = UI::ActionbarGUI::currentGUI();
    if (!form || bar == nullptr || !bar->Owner().ActiveInTree()) return;
    BufferedList<PlayerForms> wanted(1);
    wanted.Add(*form);
    UI::ActionbarGUIButtonBase* button = bar->GetFirstButton(wanted);
    if (button == nullptr) return;
    Engine::Vector3 corners[4];
    button->Owner().GetRectangleTransform()->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their average is the button's centre: (100, 20)
    // and (180, 60) give (140, 40).
    lastAt_ = {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    Engine::Input::QueueTouch(kFinger, Engine::TouchPhase::Pressed, lastAt_);
    fingerDown_ = true;
}

} // namespace Quabb
