/*
 * Declares the pages that OptionsGUI switches between, each of them both a scene component and an
 * IFragment, so the window finds a page by casting an object's components and then drives it
 * through Show, Hide and Name alone. Each page also implements the listener interfaces for the
 * values it displays, which lets a change made elsewhere reach its controls. Controls are held as
 * Refs that RemapReferences passes through a clone map, and a private flag marks the one-time
 * set-up as done.
 */
#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Component.h"
#include "Engine/objects/Ref.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/screens/options/IFragment.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
// Forward declarations are enough here, since the pages name these classes only through Refs and
// pointers.
class Label;
class TextureImage;
class Transform;
} // namespace Engine

namespace Quabb {
struct AccessoryItem;
}

namespace Quabb::UI {

class OptionsSlider;
class SelectableImage;
class SelectableImageSelector;
class SkinImageSelector;

// The base of the options pages: the title key; a page's Show runs its one-time set-up first.
class OptionsFragment : public Engine::Component, public IFragment {
public:
    // OptionsGUI::SetSelected passes this through Name() to LanguageManager::Get for the window
    // title, so it must hold a language key and not the text to display.
    std::string TitleLangageKey;

    OptionsFragment() = default;
    OptionsFragment(const OptionsFragment&) = default;

    // Returns a reference into the page, so it is valid only as long as the page itself.
    const std::string& Name() const override { return TitleLangageKey; }

    // Shows the character's live picture in `image` once it exists; until then the still
    // picture under it stays in view.
    static void ShowLivePicture(Engine::TextureImage* image);
};

// Sound and music volume, and the player's cloud id.
class SettingsFragmentGUI : public OptionsFragment,
                            public ISoundChangedListener,
                            public IMusicChangedListener {
public:
    Engine::Ref<OptionsSlider> SoundSlider;
    Engine::Ref<OptionsSlider> MusicSlider;
    Engine::Ref<Engine::Label> IDText;
    Engine::Ref<Engine::Transform> SoundNode;
    Engine::Ref<Engine::Transform> MusicNode;

    SettingsFragmentGUI() = default;
    SettingsFragmentGUI(const SettingsFragmentGUI&) = default;

    void Initialize();
    void Show() override;
    // OptionsGUI::SetSelected hides every page before it shows one, so Hide also reaches pages
    // that have never been shown and must cope with that.
    void Hide() override;
    void OnSoundChanged(float value) override;
    void OnMusicChanged(float value) override;

protected:
    void OnDestroy() override;
    // A Ref member added to a page needs its own step in this override, or it keeps the value it
    // had before the remap.
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::FreshOnCopy<bool> isInitialized;
};

// Body and hair colour of the character.
class SkinFragmentGUI : public OptionsFragment, public IBodyIndexListener, public IHairIndexListener {
public:
    Engine::Ref<SkinImageSelector> BodySelector;
    Engine::Ref<SkinImageSelector> HairSelector;
    Engine::Ref<Engine::TextureImage> QuabbUIRawImage;

    SkinFragmentGUI() = default;
    SkinFragmentGUI(const SkinFragmentGUI&) = default;

    void Initialize();
    void Show() override;
    void Hide() override;
    // Body and hair arrive through separate interfaces, so a change of one does not report the
    // other.
    void OnBodyIndexChanged(int to) override;
    void OnHairIndexChanged(int to) override;

protected:
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::FreshOnCopy<bool> initialized;
};

// One accessory or none.
class AccessoriesFragmentGUI : public OptionsFragment, public IAccessoriesIndexListener {
public:
    Engine::Ref<SelectableImageSelector> AccessoriesSelector;
    Engine::Ref<Engine::TextureImage> QuabbUIRawImage;
    // AccessoryItem is only forward-declared above; shared_ptr can hold an incomplete type, but
    // code that reads an item needs its full definition.
    Engine::FreshOnCopy<std::vector<std::shared_ptr<AccessoryItem>>> possibleTextures;

    AccessoriesFragmentGUI() = default;
    AccessoriesFragmentGUI(const AccessoriesFragmentGUI&) = default;

    void Initialize();
    void Show() override;
    void Hide() override;
    // The same accessory again takes it off.
    void Select(int id);
    void OnAccessoriesIndexChanged(int to) override;

protected:
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::FreshOnCopy<bool> initialized;
};

// The backdrop of the game.
class BackgroundFragmentGUI : public OptionsFragment, public IBackgroundTextureIndexListener {
public:
    Engine::Ref<SelectableImageSelector> BackgroundSelector;
    Engine::Ref<SelectableImage> SelectedBackground;
    Engine::Ref<Engine::Transform> SelectedBackgroundNode;

    BackgroundFragmentGUI() = default;
    BackgroundFragmentGUI(const BackgroundFragmentGUI&) = default;

    void Initialize();
    void Show() override;
    void Hide() override;
    void OnBackgroundTextureIndexChanged(int to) override;

protected:
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::FreshOnCopy<bool> initialized;
};

} // namespace Quabb::UI
