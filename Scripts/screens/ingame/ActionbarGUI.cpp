/*
 * Assigns the available forms to the buttons, highlights the current one and turns number keys
 * into presses. InitGUI prepares the colours and listeners; after that, events drive everything. A
 * change of available forms runs Layout, which activates buttons through ActivateButton, and then
 * updates the tray. A form change only moves the highlight. Interactable marks a button as in use,
 * and layout, key handling and searches all depend on it.
 */
#include "Scripts/screens/ingame/ActionbarGUI.h"

#include "Engine/input/Input.h"
#include "Engine/objects/SceneObject.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/player/PlayerController.h"
#include "Scripts/scoring/ActionbarLayout.h"

#include <algorithm>

namespace Quabb::UI {

namespace {
// "#RRGGBBAA" of our own constants.
Engine::Color HexColor(std::string_view hex) {
    // Reads two hex digits starting at the given position; 0 is the '#'. In "#00BDE4FF", position
    // 3 gives BD, 11 * 16 + 13 = 189, and 189 / 255 is about 0.74. Nothing is checked, so the text
    // must have all nine characters.
    auto channel = [hex](std::size_t at) {
        auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
        return static_cast<float>(digit(hex[at]) * 16 + digit(hex[at + 1])) / 255.0f;
    };
    return Engine::Color{channel(1), channel(3), channel(5), channel(7)};
}
} // namespace

ActionbarGUI::~ActionbarGUI() = default;

void ActionbarGUI::RemapReferences(const Engine::CloneMap& map) {
    FadeableGUIBase<ActionbarGUI>::RemapReferences(map);
    for (Engine::Ref<ActionbarGUIButtonBase>& button : ButtonBases) button = map.Remap(button);
    Tray = map.Remap(Tray);
}

// Returns null for an index out of range, including the -1 that means no selection, as well as for
// an empty reference. Callers test only the pointer.
ActionbarGUIButtonBase* ActionbarGUI::Slot(int index) const {
    if (index < 0 || index >= static_cast<int>(ButtonBases.size())) return nullptr;
    return ButtonBases[static_cast<std::size_t>(index)].Get();
}

void ActionbarGUI::InitGUI(GameController* gameController) {
    gameC = gameController;
    // Must be set before any selection change, since the highlight code paints with these cached
    // colours.
    cachedSelectionActiveColor = HexColor(SELECTION_ACTIVE_BACKGROUND);
    cachedSelectionInactiveColor = HexColor(SELECTION_INACTIVE_BACKGROUND);
    for (const Engine::Ref<ActionbarGUIButtonBase>& button : ButtonBases)
        if (ActionbarGUIButtonBase* live = button.Get()) {
            live->Init();
            // Every button starts unselected.
            if (Vexo::UI::RuntimeImage* back = live->ButtonBackground.Get()) back->SetColor(cachedSelectionInactiveColor);
        }
    // Kept apart from Register: this listener stays while the bar is disabled and is removed only
    // on destruction.
    if (!sceneListener_) {
        EventQueue::BeforeSceneChangeListeners().Add(this);
        sceneListener_ = true;
    }
    Register(true);
}

void ActionbarGUI::Register(bool on) {
    // InitGUI and OnEnable may both ask for registration; the flag keeps the bar from being added
    // twice. A listener added below needs its matching removal.
    if (on == listening_) return;
    listening_ = on;
    if (on) {
        EventQueue::OnPlayerFormChangedListeners().Add(this);
        EventQueue::OnKeyDownListeners().Add(this);
        EventQueue::TutorialStartedListeners().Add(this);
        EventQueue::TutorialFinishedListeners().Add(this);
        EventQueue::AvailablePlayerFormsChangedListeners().Add(this);
        EventQueue::ReachedLastPlatformListeners().Add(this);
    } else {
        EventQueue::OnPlayerFormChangedListeners().Remove(this);
        EventQueue::OnKeyDownListeners().Remove(this);
        EventQueue::TutorialStartedListeners().Remove(this);
        EventQueue::TutorialFinishedListeners().Remove(this);
        EventQueue::AvailablePlayerFormsChangedListeners().Remove(this);
        EventQueue::ReachedLastPlatformListeners().Remove(this);
    }
}

void ActionbarGUI::OnEnable() { Register(true); }

void ActionbarGUI::OnDisable() {
    FadeableGUIBase<ActionbarGUI>::OnDisable();
    Register(false);
}

void ActionbarGUI::OnDestroyHook() {
    Register(false);
    if (sceneListener_) EventQueue::BeforeSceneChangeListeners().Remove(this);
    sceneListener_ = false;
}

// The keyboard stands in for the touches on a desktop; the launcher only reports the keys.
void ActionbarGUI::Update() {
    static constexpr Engine::Key keys[] = {Engine::Key::Digit1, Engine::Key::Digit2, Engine::Key::Digit3,
                                           Engine::Key::Digit4};
    for (Engine::Key key : keys)
        if (Engine::Input::KeyWentDown(key)) OnKeyDown(key);
}

PlayerForms ActionbarGUI::CurrentForm() {
    // Gives None before the player controller exists, so a layout can run that early.
    return PlayerController::Initialized() ? PlayerController::Instance()->currentPlayerForm : PlayerForms::None;
}

// The old button is dimmed before the new one is lit, so choosing the same index again leaves it
// lit. An index without a button, such as -1, just clears the highlight.
void ActionbarGUI::CurrentlySelectedButtonIndex(int index) {
    if (ActionbarGUIButtonBase* previous = Slot(_currentlySelectedButtonIndex)) {
        if (Vexo::UI::RuntimeImage* back = previous->ButtonBackground.Get()) back->SetColor(cachedSelectionInactiveColor);
    }
    if (ActionbarGUIButtonBase* next = Slot(index)) {
        if (Vexo::UI::RuntimeImage* back = next->ButtonBackground.Get()) back->SetColor(cachedSelectionActiveColor);
    }
    _currentlySelectedButtonIndex = index;
}

// The order of the forms decides, not that of the buttons: a later button with the first form wins
// over an earlier button with the second.
ActionbarGUIButtonBase* ActionbarGUI::GetFirstButton(const BufferedList<PlayerForms>& forms) const {
    for (int f = 0; f < forms.Length; ++f)
        for (const Engine::Ref<ActionbarGUIButtonBase>& ref : ButtonBases) {
            ActionbarGUIButtonBase* button = ref.Get();
            if (button != nullptr && button->Interactable && button->ButtonForm() == forms.Buffer[f]) return button;
        }
    return nullptr;
}

void ActionbarGUI::ActivateButton(ActionbarGUIButtonBase& button, PlayerForms form) {
    button.Owner().SetActive(true);
    button.ButtonForm(form);
    button.Interactable = true;
    // Restores the highlight when a layout moves the current form to another button. Index must
    // match the button's position in ButtonBases, because Slot looks it up there.
    if (form == CurrentForm()) CurrentlySelectedButtonIndex(button.Index);
}

// Prefers a button not in use, so one still showing an old form is taken over only when no idle
// one is left.
ActionbarGUIButtonBase* ActionbarGUI::GetNext() const {
    if (changeableButtonBases.empty()) return nullptr;
    for (ActionbarGUIButtonBase* button : changeableButtonBases)
        if (!button->Interactable) return button;
    return changeableButtonBases.front();
}

void ActionbarGUI::OnAvailablePlayerFormsChanged(const BufferedList<PlayerForms>& availableForms) {
    // Must run first, as the tray check reads the Interactable flags it sets.
    Layout(availableForms);
    // The tray shows only under buttons.
    bool any = false;
    for (const Engine::Ref<ActionbarGUIButtonBase>& ref : ButtonBases)
        if (const ActionbarGUIButtonBase* button = ref.Get()) any = any || button->Interactable;
    if (Engine::SceneObject* tray = Tray.Get()) tray->SetActive(any);
}

void ActionbarGUI::Layout(const BufferedList<PlayerForms>& availableForms) {
    changeableButtonBases.clear();
    // The announced list is the sender's scratch: sort a copy of it. The copy's room is kept
    // from one lay-out to the next (a lay-out inside a lay-out makes its own).
    static std::vector<PlayerForms> kept;
    std::vector<PlayerForms> forms;
    forms.swap(kept);
    forms.clear();
    // Declared after forms, so it is destroyed first and hands the storage back while forms still
    // exists, whichever return is taken.
    struct GiveBack {
        std::vector<PlayerForms>& from;
        std::vector<PlayerForms>& to;
        ~GiveBack() { to.swap(from); }
    } giveBack{forms, kept};
    for (int i = 0; i < availableForms.Length; ++i) forms.push_back(availableForms.Buffer[i]);
    // Buttons are filled in enum order, whatever order the sender used.
    std::sort(forms.begin(), forms.end());
    if (ActionbarLayout::HideUnused) {
        const ActionbarGUIButtonBase* one = Slot(1);
        const ActionbarGUIButtonBase* two = Slot(2);
        // Read before the loop below clears the flags; the three-form case needs to know which
        // middle slot was in use.
        const bool slot1Was = one != nullptr && one->Interactable;
        const bool slot2Was = two != nullptr && two->Interactable;
        for (const Engine::Ref<ActionbarGUIButtonBase>& ref : ButtonBases)
            if (ActionbarGUIButtonBase* button = ref.Get()) {
                button->Interactable = false;
                button->Owner().SetActive(false);
            }
        // Clears the highlight; ActivateButton sets it again if the current form gets a button.
        CurrentlySelectedButtonIndex(-1);
        auto fill = [this](int slot, PlayerForms form) {
            if (ActionbarGUIButtonBase* button = Slot(slot)) ActivateButton(*button, form);
        };
        // Two forms take the outer slots 0 and 3. Any count without a case, such as 0 or 1, leaves
        // all buttons hidden.
        switch (forms.size()) {
        case 4:
            for (int i = 0; i < 4; ++i) fill(i, forms[static_cast<std::size_t>(i)]);
            break;
        case 3:
            fill(0, forms[0]);
            // If only slot 2 of the middle pair was in use, the middle form goes there; otherwise
            // it goes to slot 1, also when coming from four forms.
            fill(!slot1Was && slot2Was ? 2 : 1, forms[1]);
            fill(3, forms[2]);
            break;
        case 2:
            fill(0, forms[0]);
            fill(3, forms[1]);
            break;
        default: break;
        }
        return;
    }
    // Buttons whose form is still available keep it, so they do not move. With A and B shown and B
    // and C announced, B stays, and C takes an idle button or, failing that, A's.
    for (const Engine::Ref<ActionbarGUIButtonBase>& ref : ButtonBases) {
        ActionbarGUIButtonBase* button = ref.Get();
        if (button == nullptr) continue;
        auto kept = std::find(forms.begin(), forms.end(), button->ButtonForm());
        if (!button->Interactable || kept == forms.end()) {
            changeableButtonBases.push_back(button);
        } else {
            // Taken out so that the loop below does not place this form a second time.
            forms.erase(kept);
        }
    }
    for (PlayerForms form : forms) {
        ActionbarGUIButtonBase* button = GetNext();
        // Forms beyond the number of free buttons get none.
        if (button == nullptr) continue;
        ActivateButton(*button, form);
        // Without this, the fallback in GetNext could return the same button for the next form and
        // overwrite this one.
        changeableButtonBases.erase(std::find(changeableButtonBases.begin(), changeableButtonBases.end(), button));
    }
}

// If no button in use has the new form, the highlight stays where it was.
void ActionbarGUI::OnPlayerFormChanged(PlayerForms, PlayerForms newForm, bool) {
    for (const Engine::Ref<ActionbarGUIButtonBase>& ref : ButtonBases) {
        ActionbarGUIButtonBase* button = ref.Get();
        if (button != nullptr && button->Interactable && button->ButtonForm() == newForm) {
            CurrentlySelectedButtonIndex(button->Index);
            return;
        }
    }
}

// Counts buttons in use, not slots: with forms in slots 0 and 3, key 2 presses the button in slot
// 3.
void ActionbarGUI::OnKeyDown(Engine::Key key) {
    // Relies on the digit keys being consecutive in the enum, so Digit1 gives 0 and Digit4 gives
    // 3.
    const int wanted = static_cast<int>(key) - static_cast<int>(Engine::Key::Digit1);
    if (wanted < 0 || wanted >= kSlots) return;
    int seen = 0;
    for (const Engine::Ref<ActionbarGUIButtonBase>& ref : ButtonBases) {
        ActionbarGUIButtonBase* button = ref.Get();
        if (button == nullptr || !button->Interactable) continue;
        if (seen++ == wanted) {
            button->OnButtonPressed();
            return;
        }
    }
}

void ActionbarGUI::OnBeforeSceneChange(int) { HideGUI(); }
void ActionbarGUI::OnReachedLastPlatform() { HideGUI(); }

void ActionbarGUI::OnTutorialStarted(int) {
    if (Vexo::UI::RuntimeImage* dim = BackgroundDim.Get()) dim->Owner().SetActive(true);
    StartDimFade(0.0f, BACKGROUND_FADE_ALPHA, 1.0f);
}

// Starts from the alpha at which the tutorial's opening fade ends, so the dim does not jump.
void ActionbarGUI::OnTutorialFinished(int) { StartDimFade(BACKGROUND_FADE_ALPHA, 0.0f, 0.5f, MID_HIDE_BACKGROUND); }

} // namespace Quabb::UI
