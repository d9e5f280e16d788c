#include "Scripts/scoring/QuabbAssistController.h"

#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "Scripts/app/Common.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/platforms/Platform.h"
#include "Scripts/player/PlayerController.h"

namespace Quabb {

namespace {

// The hint that is taken away carries no form.
const BufferedList<PlayerForms>& NoForms() {
    static const BufferedList<PlayerForms> none(0);
    return none;
}

} // namespace

struct QuabbAssistController::Held {
    QuabbAssistController controller;
};

QuabbAssistController& QuabbAssistController::Instance() {
    return FrameworkStatics::StateOf<QuabbAssistController, Held>().controller;
}

void QuabbAssistController::Initialize() { EventQueue::HighlightChangedListeners().Add(this); }

void QuabbAssistController::Release() {
    EventQueue::HighlightChangedListeners().Remove(this);
    StopFollowing();
}

void QuabbAssistController::StopFollowing() {
    EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    EventQueue::OnCurrentPlatformIndexChangedListeners().Remove(this);
    EventQueue::WallDestroyedListeners().Remove(this);
}

void QuabbAssistController::OnHighlightChanged(bool canHighlight) {
    if (!canHighlight) {
        StopFollowing();
        return;
    }
    if (PlayerController::Initialized()) {
        PlayerController& player = *PlayerController::Instance();
        const Engine::Vector3 position = player.cachedTransform().Position();
        OnCurrentPlatformIndexChanged(player.currentPlatformIndex());
        // Only a crossing after this moment counts: a character already past the point gets
        // its hint on the next platform.
        prevX = position.x;
        OnPlayerPositionChanged(position);
        // On the last platform the assist has released itself: nothing is left to follow.
        if (nextPlatform.Get() == nullptr) return;
    }
    EventQueue::OnPlayerPositionChangedListeners().Add(this);
    EventQueue::OnCurrentPlatformIndexChangedListeners().Add(this);
    EventQueue::WallDestroyedListeners().Add(this);
}

void QuabbAssistController::OnCurrentPlatformIndexChanged(int index) {
    currentPlatformIndex = index;
    EventQueue::NotifyOnHighlightFormChanged(false, NoForms());
    Platform* platform = PlayerController::PlatformAt(index);
    currentPlatform = Engine::Ref<Platform>(platform);
    if (platform != nullptr) destinationX = platform->EndOfPlatform.x - HintDistance;
    Platform* next = platform != nullptr ? PlayerController::PlatformAt(index + 1) : nullptr;
    nextPlatform = Engine::Ref<Platform>(next);
    if (next == nullptr) Release();
}

void QuabbAssistController::OnPlayerPositionChanged(const Engine::Vector3& newPosition) {
    const float x = newPosition.x;
    // A step that ends exactly on the point crosses it too; the next one no longer does.
    if (prevX < destinationX && destinationX <= x) AnnounceNext();
    prevX = x;
}

void QuabbAssistController::OnWallDestroyed() {
    // The character broke through the wall after its platform: the hint moves on to the
    // platform behind the wall at once.
    OnCurrentPlatformIndexChanged(currentPlatformIndex + 1);
    AnnounceNext();
}

void QuabbAssistController::AnnounceNext() {
    const Platform* next = nextPlatform.Get();
    if (next == nullptr) return;
    BufferedList<PlayerForms>& forms = Common::FormsBuffer();
    PlayerController::GetFirstSuitablePlayerForms(next->PlatformType, forms);
    EventQueue::NotifyOnHighlightFormChanged(true, forms);
}

} // namespace Quabb
