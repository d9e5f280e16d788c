/*
 * Runs one map button: its face, number, lock, form icon and stars. SetLockedState draws the
 * resting look, selection swaps the face, and the Before methods move the form icon out of the way
 * and back. Unlocking is a chain: the started event triggers the lock animation,
 * OnUnlockAnimationFinished hides the lock and sends the icon flying, and the final callback opens
 * the button and notifies listeners. Timed steps all come back through OnCallback, told apart by
 * method ID.
 */
#include "Scripts/screens/menu/MapSelectorButtonBase.h"

#include "Engine/core/Log.h"
#include "Engine/core/Math.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/SpriteDrawer.h"
#include "Engine/render/StateAnimator.h"
#include "Engine/ui/FontFace.h"
#include "Engine/ui/Interface.h"
#include "Engine/ui/Label.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/runtime/pools/management/ObjectPool.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/pictures/Images.h"
#include "Scripts/screens/menu/SelectorStar.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace Quabb {

using CallbackManagement::CallbackManager;

namespace {
// A locked map's form shows as a dark shape of itself.
constexpr Engine::Color kLockedIcon{0.16f, 0.14f, 0.28f, 0.85f};
} // namespace

int MapSelectorButtonBase::HitHash() {
    static const int hash = Engine::StateAnimator::ParameterId("Hit");
    return hash;
}

int MapSelectorButtonBase::UnlockHash() {
    static const int hash = Engine::StateAnimator::ParameterId("Open");
    return hash;
}

// Points the clone's references at its own children. The form pointer is left alone because it
// refers to the shared container, not to the template's objects.
void MapSelectorButtonBase::RemapReferences(const Engine::CloneMap& map) {
    BaseBehaviour::RemapReferences(map);
    LevelNumberText = map.Remap(LevelNumberText);
    ButtonMiddle = map.Remap(ButtonMiddle);
    LockAnimator = map.Remap(LockAnimator);
    FormUnlockRender = map.Remap(FormUnlockRender);
    formUnlockTrans = map.Remap(formUnlockTrans);
    for (Engine::Ref<SelectorStar>& star : Stars)
        star = map.Remap(star);
}

// Copies the pooled template and throws if the template or its button component is missing. The
// result has its map and form but no look yet: SetLockedState has to follow.
MapSelectorButtonBase* MapSelectorButtonBase::CreateButton(Engine::Vector3 pos, Engine::Transform& parent,
                                                           int MapID) {
    Engine::SceneObject* source = PoolManagement::ObjectPool::GetGameObject(TemplatePath);
    if (source == nullptr)
        throw std::runtime_error("map button template not found: " + std::string(TemplatePath));
    Engine::SceneObject* copy = Engine::Instantiate(*source);
    auto* button = copy->GetComponent<MapSelectorButtonBase>();
    if (button == nullptr) {
        // The copy is already in the scene, so it is removed before the throw or it would stay
        // behind without an owner.
        Engine::DestroyNow(copy);
        throw std::runtime_error("map button template has no button");
    }
    copy->GetTransform().SetParent(&parent, false);
    // Set after the parent, because a world position given earlier would be shifted by the
    // parent's transform.
    copy->GetTransform().SetPosition(pos);
    button->MapID = MapID;
    // Null for a map that introduces no form; the icon code checks for that throughout.
    button->form = FormsToUnlockContainer::Instance().Find(MapID);
    return button;
}

void MapSelectorButtonBase::OnEnable() {
    EventQueue::UnlockAnimationStartedListeners().Add(this);
    EventQueue::BodyIndexListeners().Add(this);
}

void MapSelectorButtonBase::OnDisable() {
    // Stops a running icon animation, so a disabled button gets no more steps from it.
    FreeTokens();
    EventQueue::UnlockAnimationStartedListeners().Remove(this);
    EventQueue::BodyIndexListeners().Remove(this);
}

// A callback that still arrives after this point only cancels the tokens and touches none of the
// button's parts.
void MapSelectorButtonBase::OnDestroy() { callbackDisabled = true; }

void MapSelectorButtonBase::FreeTokens() {
    FormAnimationToken.Cancel();
    UnlockFormToken.Cancel();
}

void MapSelectorButtonBase::IsSelected(bool value) {
    // OnBodyIndexChanged reads this flag to decide whether the selected face needs redrawing.
    isSelected = value;
    if (value) {
        Select();
    } else {
        Unselect();
    }
}

void MapSelectorButtonBase::SetFace(Engine::Sprite* sprite) {
    if (Engine::SpriteDrawer* face = ButtonMiddle.Get()) face->SetSprite(sprite);
}

void MapSelectorButtonBase::ShowIcon(Engine::Sprite* sprite, bool locked) {
    Engine::SpriteDrawer* icon = FormUnlockRender.Get();
    if (icon == nullptr) return;
    icon->SetSprite(sprite);
    // The colour is set both ways, so an icon shown dark while locked turns back to full colour
    // once it is unlocked.
    icon->SetColor(locked ? kLockedIcon : Engine::Color::White());
    icon->Owner().SetActive(true);
}

void MapSelectorButtonBase::SetStarsActive(bool active) {
    for (const Engine::Ref<SelectorStar>& star : Stars)
        if (SelectorStar* live = star.Get()) live->Owner().SetActive(active);
}

// Redraws the button for a closed or open map. It reads form and MapID, so both must be set before
// the call. An open map also shows its number and the stars of its completed level.
void MapSelectorButtonBase::SetLockedState(bool locked) {
    IsLocked = locked;
    const FormsToUnlockContainer& container = FormsToUnlockContainer::Instance();
    Engine::StateAnimator* lock = LockAnimator.Get();
    if (locked) {
        SetFace(container.MenuBaseLocked.Get());
        if (lock != nullptr) lock->Owner().SetActive(true);
        if (Engine::Label* text = LevelNumberText.Get()) text->Owner().SetActive(false);
        if (form != nullptr) {
            ShowIcon(form->LockedSprite.Get(), true);
            // Kept for the MID_UNLOCK_FORM steps, which move the icon through this reference and
            // do nothing while it is null.
            if (Engine::SpriteDrawer* icon = FormUnlockRender.Get()) formUnlockTrans = &icon->GetTransform();
        }
        SetStarsActive(false);
        return;
    }
    SetFace(container.MenuBaseUnlocked.Get());
    if (lock != nullptr) lock->Owner().SetActive(false);
    SetLevelNumber();
    // During an unlock the flight animation owns the icon; putting it back at rest here would make
    // it jump.
    if (form != nullptr && !isBeingUnlocked) {
        ShowIcon(form->UnlockedSprite.Get(), false);
        if (Engine::SpriteDrawer* icon = FormUnlockRender.Get())
            icon->GetTransform().SetLocalPosition(defaultRenderPosition);
    }
    const QuabbLevel* completed = QuabbDataController::GetCompletedLevel(MapID);
    for (std::size_t i = 0; i < Stars.size(); ++i) {
        SelectorStar* star = Stars[i].Get();
        if (star == nullptr) continue;
        star->Owner().SetActive(true);
        // A completed level with 2 stars lights indices 0 and 1 and leaves index 2 empty. A map
        // without a completed level lights none.
        star->HasStar(completed != nullptr && static_cast<int>(i) < completed->Stars);
    }
}

void MapSelectorButtonBase::SetLevelNumber() {
    Engine::Label* text = LevelNumberText.Get();
    if (text == nullptr) return;
    text->Owner().SetActive(true);
    // Map IDs count from zero, so map 0 shows as 1.
    const std::string number = std::to_string(MapID + 1);
    text->SetText(number);
    // Digits of different widths stand off the middle; shift by the glyphs' own margins.
    Engine::FontFace* font = text->Font();
    if (font == nullptr) font = &GetHost().Ui().DefaultFont();
    if (!font->Valid() || number.empty()) return;
    const int size = text->FontSize();
    const Engine::GlyphInfo first = font->Glyph(static_cast<unsigned char>(number.front()), size);
    const Engine::GlyphInfo last =
        font->Glyph(static_cast<unsigned char>(number.size() >= 2 ? number[1] : number.front()), size);
    // The advance is the divisor below, so zero must not get through.
    if (!first.valid || !last.valid || last.advance <= 0.0f) return;
    const float minX = first.xOffset;
    const float maxX = last.xOffset + last.width;
    const float a = last.advance;
    const float sign = first.xOffset < 0.0f ? -1.0f : 1.0f;
    Engine::Transform& transform = text->GetTransform();
    Engine::Vector3 local = transform.LocalPosition();
    // A glyph centred in its advance gives 0. With advance 20, offset 2 and width 14, minX is 2
    // and maxX is 16, so the label moves by (20 - 2 - 16) / 200 = 0.01.
    local.x = sign * (a - minX - maxX) / (10.0f * a);
    transform.SetLocalPosition(local);
}

void MapSelectorButtonBase::Size() const {
    const Engine::Label* text = LevelNumberText.Get();
    if (text == nullptr) return;
    Engine::FontFace* font = text->Font();
    if (font == nullptr) font = &GetHost().Ui().DefaultFont();
    float advances = 0.0f;
    for (const char c : text->Text())
        advances += font->Advance(static_cast<unsigned char>(c), 1.0f);
    // Two characters advancing 0.5 each at font size 40 log 1.0 * 40 * 0.1 = 4.
    Engine::Log::Info(std::to_string(advances * static_cast<float>(text->FontSize()) * 0.1f));
}

// Shows the face of the chosen body in place of number and form icon. It is also the one place
// that ends the being-unlocked state, after which the icon animations work again.
void MapSelectorButtonBase::Select() {
    if (Engine::Label* text = LevelNumberText.Get()) text->Owner().SetActive(false);
    // The body index comes from the saved record (and its cloud copy): one the list does not
    // have shows the plain selected face.
    const std::vector<Engine::Ref<Engine::Sprite>>& faces = Images::Instance().MainMenuSelectionSprites;
    const int body = QuabbDataController::BodyIndex();
    Engine::Sprite* face = body >= 0 && body < static_cast<int>(faces.size())
                               ? faces[static_cast<std::size_t>(body)].Get()
                               : nullptr;
    SetFace(face != nullptr ? face : FormsToUnlockContainer::Instance().MenuBaseSelected.Get());
    if (form != nullptr)
        if (Engine::SpriteDrawer* icon = FormUnlockRender.Get()) icon->Owner().SetActive(false);
    isBeingUnlocked = false;
}

void MapSelectorButtonBase::Unselect() {
    if (Engine::Label* text = LevelNumberText.Get()) text->Owner().SetActive(true);
    SetFace(FormsToUnlockContainer::Instance().MenuBaseUnlocked.Get());
}

// Moves the form icon up before the button is selected. If an animation is still under way it is
// turned round from where it stands, so a quick change of selection does not make the icon jump. A
// button being unlocked is left alone.
void MapSelectorButtonBase::BeforeSelected() {
    if (isBeingUnlocked || form == nullptr) return;
    if (FormAnimationToken.IsRunning()) {
        FormAnimationToken.Reverse();
        return;
    }
    FormAnimationToken = CallbackManager::PeriodicCallback(this, MID_FORM_ANIMATION, FormAnimDuration, true);
}

void MapSelectorButtonBase::BeforeUnselected() {
    if (isBeingUnlocked || form == nullptr) return;
    // Select hid the icon, so it has to be shown again before it can travel back.
    ShowIcon(form->UnlockedSprite.Get(), false);
    if (FormAnimationToken.IsRunning()) {
        FormAnimationToken.Reverse();
        return;
    }
    FormAnimationToken =
        CallbackManager::PeriodicCallbackInverse(this, MID_FORM_ANIMATION, FormAnimDuration, true);
}

void MapSelectorButtonBase::Hit() {
    if (Engine::StateAnimator* lock = LockAnimator.Get()) lock->SetTrigger(HitHash());
}

// Only starts the lock's animation; IsLocked stays true until the final callback clears it.
void MapSelectorButtonBase::Unlock() {
    if (Engine::StateAnimator* lock = LockAnimator.Get()) lock->SetTrigger(UnlockHash());
    isBeingUnlocked = true;
    AudioManager::PlaySound("Assets/SFX/quabb_lock.wav");
}

void MapSelectorButtonBase::OnUnlockAnimationFinished() {
    if (Engine::StateAnimator* lock = LockAnimator.Get()) lock->Owner().SetActive(false);
    if (form == nullptr) {
        // Without a form there is no icon to fly, so the closing step runs at once.
        OnCallback(MID_ON_UNLOCKED_FORM_FINISHED, 1.0f);
        return;
    }
    // Armed once per flight, so the dark icon is swapped for the coloured one a single time.
    needRenderSwitch = true;
    UnlockFormToken = CallbackManager::PeriodicCallback(this, MID_UNLOCK_FORM, MID_ON_UNLOCKED_FORM_FINISHED,
                                                        FormUnlockAnimDuration, false);
}

void MapSelectorButtonBase::OnCallback(int methodID, float time) {
    if (callbackDisabled) {
        FreeTokens();
        return;
    }
    switch (methodID) {
    case MID_FORM_ANIMATION:
        if (Engine::SpriteDrawer* icon = FormUnlockRender.Get())
            icon->GetTransform().SetLocalPosition(
                Engine::Vector3::Lerp(defaultRenderPosition, endRenderPosition, time));
        break;
    case MID_UNLOCK_FORM: {
        Engine::Transform* icon = formUnlockTrans.Get();
        if (icon == nullptr) break;
        const Engine::Vector3 p = defaultRenderPosition;
        // Dips to the button's centre half way, then leaves upwards to nine times its rest height.
        icon->SetLocalPosition(Engine::Vector3::LerpUnbounded(p * (1.0f + 8.0f * time), Engine::Vector3{},
                                                              std::sin(std::numbers::pi_v<float> * time)));
        if (time >= 0.5f && needRenderSwitch) {
            needRenderSwitch = false;
            if (form != nullptr) ShowIcon(form->UnlockedSprite.Get(), false);
        }
        break;
    }
    case MID_ON_UNLOCKED_FORM_FINISHED:
        SetLevelNumber();
        SetFace(FormsToUnlockContainer::Instance().MenuBaseUnlocked.Get());
        IsLocked = false;
        for (const Engine::Ref<SelectorStar>& star : Stars) {
            if (SelectorStar* live = star.Get()) {
                live->Owner().SetActive(true);
                live->HasStar(false);
            }
        }
        // Sent last, so listeners find the button already open, with its number and empty stars
        // showing.
        EventQueue::NotifyOnUnlockAnimationFinished(MapID);
        break;
    default:
        break;
    }
}

// The passed index is not used: Select reads the current one from the saved data.
void MapSelectorButtonBase::OnBodyIndexChanged(int) {
    if (isSelected) Select();
}

void MapSelectorButtonBase::OnUnlockAnimationStarted(int mapID) {
    // Every enabled button hears the event, so each compares the ID with its own.
    if (mapID == MapID) Unlock();
}

} // namespace Quabb
