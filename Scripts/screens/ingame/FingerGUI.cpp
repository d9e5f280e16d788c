/*
 * Puts a pointing finger at a fraction of the screen and bobs it until it is hidden. Show is
 * called by a tutorial step's button or by the highlight event, which looks up the first bar
 * button for the suggested forms. The finger goes when the player takes the hinted form or dies,
 * when the scene changes or when the hint is withdrawn. The scene-change listener stays for the
 * object's life, while Initialize and Release switch the other three on and off.
 */
#include "Scripts/screens/ingame/FingerGUI.h"

#include "Engine/loop/Time.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/ui/CanvasService.h"
#include "Scripts/app/GameState.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/screens/ingame/ActionbarGUI.h"

#include <cmath>

namespace Quabb::UI {

void FingerGUI::RemapReferences(const Engine::CloneMap& map) {
    VexoSingleton<FingerGUI>::RemapReferences(map);
    RT = map.Remap(RT);
}

void FingerGUI::OnSingletonInitComplete() {
    Engine::Surface* canvas = Vexo::UI::CanvasService::Get(1200, false, true, 1366, 768);
    GetTransform().SetParent(&canvas->GetTransform(), false);
    if (!sceneListener_) {
        EventQueue::BeforeSceneChangeListeners().Add(this);
        sceneListener_ = true;
    }
}

void FingerGUI::OnDestroy() {
    Release();
    if (sceneListener_) EventQueue::BeforeSceneChangeListeners().Remove(this);
    sceneListener_ = false;
    VexoSingleton<FingerGUI>::OnDestroy();
}

void FingerGUI::Initialize() {
    EventQueue::HighlightFormChangedListeners().Add(this);
    EventQueue::OnPlayerFormChangedListeners().Add(this);
    EventQueue::OnPlayerDiedListeners().Add(this);
}

void FingerGUI::Release() {
    EventQueue::HighlightFormChangedListeners().Remove(this);
    EventQueue::OnPlayerFormChangedListeners().Remove(this);
    EventQueue::OnPlayerDiedListeners().Remove(this);
}

void FingerGUI::Show(float x, float y) {
    internalPosition = {0.0f, 0.0f};
    // Equal minimum and maximum anchors pin the finger to a single point, from which Bob's offset
    // is then measured.
    if (Engine::RectangleTransform* rect = RT.Get()) rect->SetAnchors({x, y}, {x, y});
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    cachedGameObject().SetActive(true);
    // Show can be called during a bob; without the stop, two loops would write the position in
    // turn.
    StopAllRoutines();
    StartRoutine(Bob());
}

void FingerGUI::Hide() {
    // Forgetting the button keeps a later form change from matching an old hint.
    nextButton_.Reset();
    GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
    // Deactivating ends the bob.
    cachedGameObject().SetActive(false);
}

// Down for one second of real time, up for the next, for as long as the finger is shown.
Engine::Routine FingerGUI::Bob() {
    // Starts at the top: sin(pi/2) is 1, so the offset is 100 units. At t = 0.5 it is about 71,
    // and at 0 the finger is back at its anchor.
    float t = 1.0f;
    bool falling = true;
    while (true) {
        if (Engine::RectangleTransform* rect = RT.Get())
            rect->SetAnchoredPosition({0.0f, kBobHeight * std::sin(t * multiplier)});
        co_await Engine::NextFrame{};
        const float step = Engine::Time::UnscaledDeltaTime();
        if (falling) {
            t -= step;
            if (t <= 0.0f) falling = false;
        } else {
            t += step;
            if (t >= 1.0f) {
                t = 1.0f;
                falling = true;
            }
        }
    }
}

void FingerGUI::OnHighlightFormChanged(bool shouldBeVisible, const BufferedList<PlayerForms>& nextForm) {
    if (!shouldBeVisible || !GameState::hasHighlight()) {
        Hide();
        return;
    }
    ActionbarGUI* bar = ActionbarGUI::currentGUI();
    ActionbarGUIButtonBase* button = bar != nullptr ? bar->GetFirstButton(nextForm) : nullptr;
    // A form that is not on the bar leaves the finger as it was.
    if (button == nullptr) return;
    // Stored before the form check, so nextButton() names the hinted button even when the player
    // already has its form and no finger is raised.
    nextButton_ = button;
    if (button->ButtonForm() == currentForm_) return;
    const Engine::Vector2 at = button->ScreenFraction();
    Show(at.x, at.y);
}

void FingerGUI::OnPlayerFormChanged(PlayerForms, PlayerForms newForm, bool) {
    // Recorded with or without a hint, because OnHighlightFormChanged compares against it later.
    // Show alone stores no button, so a finger raised by the tutorial is not hidden here unless a
    // hint was stored too.
    currentForm_ = newForm;
    // The player followed the hint.
    if (const ActionbarGUIButtonBase* button = nextButton_.Get();
        button != nullptr && button->ButtonForm() == newForm)
        Hide();
}

void FingerGUI::OnPlayerDied(const Engine::Vector3&, PlatformTypes, PlayerForms) { Hide(); }

void FingerGUI::OnBeforeSceneChange(int) { Hide(); }

} // namespace Quabb::UI
