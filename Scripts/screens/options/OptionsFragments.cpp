/*
 * Runs four options pages: settings, skin, accessories and background. Show sets a page up on
 * first use, activates it, registers it as a listener and brings its controls in line with the
 * values in QuabbDataController; Hide deactivates and unregisters it. A click on a slot only
 * writes to the controller, and the mark moves when the change callback arrives, so a change
 * announced from elsewhere is displayed the same way. The listener lists are given the bare page
 * pointer, so each registration has to be undone before the page goes away.
 */
#include "Scripts/screens/options/OptionsFragments.h"

#include "Engine/core/Log.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/TextureImage.h"
#include "ExternalShared/localisation/LanguageManager.h"
#include "Scripts/app/FrameRateManager.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/pictures/Images.h"
#include "Scripts/screens/ScreenParts.h"
#include "Scripts/screens/options/ImageSelectors.h"
#include "Scripts/screens/menu/MenuFigure.h"
#include "Scripts/screens/options/OptionsSlider.h"

#include <string>

namespace Quabb::UI {

void OptionsFragment::ShowLivePicture(Engine::TextureImage* image) {
    if (image == nullptr) return;
    // Without a render target the image's object is switched off. The pages call this from their
    // one-time Initialize, so the target is looked up once per page.
    Engine::RenderTarget* live = Images::Instance().QuabbUIRenderTexture.Get();
    image->SetTexture(live);
    image->Owner().SetActive(live != nullptr);
}

// Settings page.

void SettingsFragmentGUI::RemapReferences(const Engine::CloneMap& map) {
    OptionsFragment::RemapReferences(map);
    SoundSlider = map.Remap(SoundSlider);
    MusicSlider = map.Remap(MusicSlider);
    IDText = map.Remap(IDText);
    SoundNode = map.Remap(SoundNode);
    MusicNode = map.Remap(MusicNode);
}

void SettingsFragmentGUI::Initialize() {
    // Show calls this every time, and the flag keeps the wiring from being repeated.
    if (isInitialized) return;
    isInitialized = true;
    if (OptionsSlider* sound = SoundSlider.Get()) {
        sound->Initialize();
        sound->SetName(LanguageManager::Get("sound"));
        // The action captures nothing and writes straight to the controller, so the slider holds
        // no pointer to the page.
        sound->SetValueChangedAction([](float value) { QuabbDataController::Sound(value); });
    }
    if (OptionsSlider* music = MusicSlider.Get()) {
        music->Initialize();
        music->SetName(LanguageManager::Get("music"));
        music->SetValueChangedAction([](float value) { QuabbDataController::Music(value); });
    }
}

void SettingsFragmentGUI::Show() {
    Initialize();
    Owner().SetActive(true);
    EventQueue::SoundChangedListeners().Add(this);
    EventQueue::MusicChangedListeners().Add(this);
    // The callbacks report only later changes, so the current values are read here.
    if (OptionsSlider* sound = SoundSlider.Get()) sound->SetValue(QuabbDataController::Sound());
    if (OptionsSlider* music = MusicSlider.Get()) music->SetValue(QuabbDataController::Music());
    const std::optional<std::string>& id = QuabbDataController::CloudID();
    // With no cloud ID, or an empty one, the label keeps the text it had.
    if (id && !id->empty())
        if (Engine::Label* text = IDText.Get()) text->SetText("ID: " + *id);
    FrameRateManager::Instance().SetUIFrameRate();
}

void SettingsFragmentGUI::Hide() {
    Owner().SetActive(false);
    EventQueue::SoundChangedListeners().Remove(this);
    EventQueue::MusicChangedListeners().Remove(this);
}

// Covers a page destroyed while still shown, when Hide has not run; the listener lists would
// otherwise keep a dangling pointer.
void SettingsFragmentGUI::OnDestroy() {
    EventQueue::SoundChangedListeners().Remove(this);
    EventQueue::MusicChangedListeners().Remove(this);
}

void SettingsFragmentGUI::OnSoundChanged(float value) {
    if (OptionsSlider* sound = SoundSlider.Get()) sound->SetValue(value);
}

void SettingsFragmentGUI::OnMusicChanged(float value) {
    if (OptionsSlider* music = MusicSlider.Get()) music->SetValue(value);
}

// Skin page.

void SkinFragmentGUI::RemapReferences(const Engine::CloneMap& map) {
    OptionsFragment::RemapReferences(map);
    BodySelector = map.Remap(BodySelector);
    HairSelector = map.Remap(HairSelector);
    QuabbUIRawImage = map.Remap(QuabbUIRawImage);
}

void SkinFragmentGUI::Initialize() {
    if (initialized) return;
    initialized = true;
    if (SkinImageSelector* body = BodySelector.Get()) {
        body->Initialize();
        // The index is captured by value, so each slot keeps its own number after the loop ends:
        // slot 2 writes body index 2.
        for (int i = 0; i < body->Count(); ++i)
            if (SkinImage* slot = body->GetControl(i))
                slot->SetOnClickListener([i] {
                    QuabbDataController::BodyIndex(i);
                    Parts::PlayButtonSound();
                });
    }
    if (SkinImageSelector* hair = HairSelector.Get()) {
        hair->Initialize();
        for (int i = 0; i < hair->Count(); ++i)
            if (SkinImage* slot = hair->GetControl(i))
                slot->SetOnClickListener([i] {
                    QuabbDataController::HairIndex(i);
                    Parts::PlayButtonSound();
                });
    }
    ShowLivePicture(QuabbUIRawImage.Get());
}

void SkinFragmentGUI::Show() {
    Initialize();
    Owner().SetActive(true);
    MenuFigure::SetShown(true);
    // Registration has to come before the body index is written back below. The body slot is
    // marked only through OnBodyIndexChanged, so writing first would leave this page without its
    // mark.
    EventQueue::BodyIndexListeners().Add(this);
    EventQueue::HairIndexListeners().Add(this);
    // Hair is marked directly, without a write that would involve the other hair listeners.
    if (SkinImageSelector* hair = HairSelector.Get()) hair->SetSelected(QuabbDataController::HairIndex());
    // Written back unchanged, so the body slot and every body listener follow it.
    QuabbDataController::BodyIndex(QuabbDataController::BodyIndex());
    // This page asks for the gameplay frame rate, while the other three ask for the UI rate.
    FrameRateManager::Instance().SetGameplayFrameRate();
}

void SkinFragmentGUI::Hide() {
    Owner().SetActive(false);
    EventQueue::BodyIndexListeners().Remove(this);
    EventQueue::HairIndexListeners().Remove(this);
    MenuFigure::SetShown(false);
}

void SkinFragmentGUI::OnDestroy() {
    EventQueue::BodyIndexListeners().Remove(this);
    EventQueue::HairIndexListeners().Remove(this);
}

void SkinFragmentGUI::OnBodyIndexChanged(int to) {
    if (SkinImageSelector* body = BodySelector.Get()) body->SetSelected(to);
}

void SkinFragmentGUI::OnHairIndexChanged(int to) {
    if (SkinImageSelector* hair = HairSelector.Get()) hair->SetSelected(to);
}

// Accessory page.

void AccessoriesFragmentGUI::RemapReferences(const Engine::CloneMap& map) {
    OptionsFragment::RemapReferences(map);
    AccessoriesSelector = map.Remap(AccessoriesSelector);
    QuabbUIRawImage = map.Remap(QuabbUIRawImage);
}

void AccessoriesFragmentGUI::Initialize() {
    if (initialized) return;
    initialized = true;
    possibleTextures.clear();
    // Null entries are dropped here, which lets the later loops use each item unchecked. With no
    // database or no list the vector stays empty and no slot gets a listener.
    if (const std::shared_ptr<ColorDatabase> db = ColorDatabase::Instance(); db && db->Accessories)
        for (const std::shared_ptr<AccessoryItem>& item : *db->Accessories)
            if (item) possibleTextures.push_back(item);
    ShowLivePicture(QuabbUIRawImage.Get());
    SelectableImageSelector* selector = AccessoriesSelector.Get();
    if (selector == nullptr) return;
    selector->Initialize();
    for (int slot = 0; slot < selector->Count(); ++slot) {
        SelectableImage* image = selector->GetControl(slot);
        if (image == nullptr) continue;
        // A slot is matched by ShopOrder but the click carries the item's ID, since the two can
        // differ: an item with ID 7 and ShopOrder 2 sits in slot 2 and selects 7. The first match
        // wins, and a slot without an item gets no listener.
        for (const std::shared_ptr<AccessoryItem>& item : possibleTextures) {
            if (item->ShopOrder != slot) continue;
            const int id = item->ID;
            // Select needs the page itself, unlike the static calls on the other pages, so the
            // listener holds a Ref and looks the page up at click time.
            const Engine::Ref<AccessoriesFragmentGUI> self(this);
            image->SetOnClickListener([self, id] {
                if (AccessoriesFragmentGUI* page = self.Get()) page->Select(id);
                Parts::PlayButtonSound();
            });
            break;
        }
    }
}

void AccessoriesFragmentGUI::Show() {
    Initialize();
    Owner().SetActive(true);
    EventQueue::AccessoriesIndexListeners().Add(this);
    // Called directly to mark the stored choice, as no change is announced when the page opens.
    OnAccessoriesIndexChanged(QuabbDataController::AccessoriesIndex());
    MenuFigure::SetShown(true);
    FrameRateManager::Instance().SetUIFrameRate();
}

void AccessoriesFragmentGUI::Hide() {
    Owner().SetActive(false);
    EventQueue::AccessoriesIndexListeners().Remove(this);
    MenuFigure::SetShown(false);
}

void AccessoriesFragmentGUI::OnDestroy() { EventQueue::AccessoriesIndexListeners().Remove(this); }

// Choosing the accessory that is already stored clears it: with 7 stored, Select(7) writes -1 and
// Select(3) writes 3.
void AccessoriesFragmentGUI::Select(int id) {
    QuabbDataController::AccessoriesIndex(id == QuabbDataController::AccessoriesIndex() ? -1 : id);
}

// Turns the item ID back into a slot number. An ID that matches no item leaves slot at -1, and
// SetSelected then unmarks the whole row.
void AccessoriesFragmentGUI::OnAccessoriesIndexChanged(int to) {
    int slot = -1;
    for (const std::shared_ptr<AccessoryItem>& item : possibleTextures)
        if (item->ID == to) {
            slot = item->ShopOrder;
            break;
        }
    if (SelectableImageSelector* selector = AccessoriesSelector.Get()) selector->SetSelected(slot);
}

// Background page.

void BackgroundFragmentGUI::RemapReferences(const Engine::CloneMap& map) {
    OptionsFragment::RemapReferences(map);
    BackgroundSelector = map.Remap(BackgroundSelector);
    SelectedBackground = map.Remap(SelectedBackground);
    SelectedBackgroundNode = map.Remap(SelectedBackgroundNode);
}

void BackgroundFragmentGUI::Initialize() {
    if (initialized) return;
    initialized = true;
    SelectableImageSelector* selector = BackgroundSelector.Get();
    if (selector == nullptr) return;
    selector->Initialize();
    // Here the slot number is itself the stored index, so no lookup is needed as on the accessory
    // page.
    for (int i = 0; i < selector->Count(); ++i)
        if (SelectableImage* slot = selector->GetControl(i))
            slot->SetOnClickListener([i] {
                QuabbDataController::BackgroundTextureIndex(i);
                Engine::Log::Info("OnBackgrundSelected: " + std::to_string(i));
                Parts::PlayButtonSound();
            });
}

void BackgroundFragmentGUI::Show() {
    Initialize();
    Owner().SetActive(true);
    EventQueue::BackgroundTextureIndexListeners().Add(this);
    // Sets both the mark and the preview for the stored index.
    OnBackgroundTextureIndexChanged(QuabbDataController::BackgroundTextureIndex());
    FrameRateManager::Instance().SetUIFrameRate();
}

void BackgroundFragmentGUI::Hide() {
    Owner().SetActive(false);
    EventQueue::BackgroundTextureIndexListeners().Remove(this);
}

void BackgroundFragmentGUI::OnDestroy() { EventQueue::BackgroundTextureIndexListeners().Remove(this); }

void BackgroundFragmentGUI::OnBackgroundTextureIndexChanged(int to) {
    SelectableImageSelector* selector = BackgroundSelector.Get();
    if (selector == nullptr) return;
    // Done before the range check so that an index without a slot still clears the old mark: with
    // 5 slots, 5 or -1 leaves none marked.
    selector->SetSelected(to);
    // A saved index the page has no slot for shows no preview change.
    if (to < 0 || to >= selector->Count()) return;
    SelectableImage* slot = selector->GetControl(to);
    // The preview borrows the picture of the chosen slot, and stays as it was if either of the two
    // is absent.
    if (SelectableImage* preview = SelectedBackground.Get(); preview != nullptr && slot != nullptr)
        preview->SetBackgroundImage(slot->GetBackgroundImage());
}

} // namespace Quabb::UI
