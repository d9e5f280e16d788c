/*
 * Finds sounds by name or index and plays them on a growing pool of reusable sources. The many
 * PlaySound forms funnel into the one taking an AudioItem, which picks a source, sets it up,
 * starts it and wraps it in a handle. The table and volume settings live in the manager instance,
 * while the pool, the name index and the current overlay live in AudioState and outlast a change
 * of manager. An overlay lowers the shared volume modifier through periodic callbacks and raises
 * it again when its sound ends. Volume and mute changes are stored in the settings first and then
 * pushed to the pooled sources.
 */
#include "ExternalShared/media/audio/AudioManager.h"

#include "Engine/audio/SoundClip.h"
#include "Engine/audio/SoundSource.h"
#include "Engine/core/Log.h"
#include "Engine/core/Math.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/resources/Resources.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/media/audio/SoundEntry.h"
#include "ExternalShared/media/audio/SoundTable.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

#include <algorithm>
#include <map>

using CallbackManagement::CallbackManager;

namespace {

struct AudioState {
    std::unique_ptr<AudioManager> instance;
    std::vector<Engine::Ref<AudioSourceComp>> audioSources;
    bool poolMade = false;
    // Maps a name to its position in AudioItems. The transparent comparison lets a string_view be
    // looked up without building a string.
    std::map<std::string, std::size_t, std::less<>> dictItems;
    Engine::Ref<AudioSourceComp> sourceTemplate;
    Engine::Ref<AudioSourceComp> currentOverLay;
    bool recording = false;
    bool disableOverlay = false;
    bool playeOverlayasNormal = false;
    int counter = 0;
};

AudioState& State() { return FrameworkStatics::StateOf<AudioManager, AudioState>(); }

// Pooled sources must not keep pointing into a table that is going away.
void ForgetItems() {
    // Each source holds a raw pointer to its item, so this has to run while the old table still
    // exists. A source with a null item is passed over by the volume and mute loops.
    for (const Engine::Ref<AudioSourceComp>& ref : State().audioSources) {
        if (AudioSourceComp* comp = ref.Get()) comp->item = nullptr;
    }
}

} // namespace

// The periodic callback was given this object's address, so it has to stop before the object goes.
AudioManager::~AudioManager() { UpdateOverlayVolumeToken.Cancel(); }

// ---- the loaded manager

AudioManager& AudioManager::Instance() {
    // The manager is stored only after its table is parsed. Parse errors are logged and whatever
    // rows the parser returned are used; with no resource the table stays empty and lookups by
    // name find nothing.
    AudioState& state = State();
    if (!state.instance) {
        auto manager = std::make_unique<AudioManager>();
        if (std::optional<std::string> text = Engine::Resources::LoadText("AudioManager")) {
            std::vector<std::string> errors;
            manager->AudioItems = ParseSoundTable(*text, &errors);
            for (const std::string& error : errors)
                Engine::Log::Error("Sound table: " + error);
        }
        manager->Settings.OverlayVolumeModifier = 1.0f;
        state.instance = std::move(manager);
    }
    return *state.instance;
}

void AudioManager::SetInstanceFromBundle(std::unique_ptr<AudioManager> manager) {
    AudioState& state = State();
    // The order matters: the move destroys the old manager and its items, so the sources must let
    // go of them first. The emptied name index is rebuilt from the new table on the next FindItem.
    // Passing null makes the next Instance call load the resource again.
    ForgetItems();
    state.dictItems.clear();
    state.instance = std::move(manager);
}

void AudioManager::ClearCaches() {
    AudioState& state = State();
    state.audioSources.clear();
    // With the flag down, the next play fills the pool with POOL_COUNT sources again. ResetPool
    // leaves it up instead, so there the pool regrows one source at a time.
    state.poolMade = false;
    state.dictItems.clear();
}

const std::vector<Engine::Ref<AudioSourceComp>>& AudioManager::Pool() { return State().audioSources; }
AudioSourceComp* AudioManager::CurrentOverLay() { return State().currentOverLay.Get(); }
bool& AudioManager::recording() { return State().recording; }
bool& AudioManager::disableOverlay() { return State().disableOverlay; }
bool& AudioManager::playeOverlayasNormal() { return State().playeOverlayasNormal; }
// Returns the value before the increment, so the first call gives 0 and the second gives 1.
int AudioManager::Counter() { return State().counter++; }

AudioItem* AudioManager::FindItem(std::string_view name) {
    AudioManager& manager = Instance();
    AudioState& state = State();
    // The index is built only while it is empty, so an item added to AudioItems later is not found
    // by name until the index is cleared. The size check below covers a table that has shrunk
    // since. The returned pointer holds only as long as AudioItems is not reallocated or replaced.
    if (state.dictItems.empty()) {
        for (std::size_t i = 0; i < manager.AudioItems.size(); ++i)
            state.dictItems.emplace(manager.AudioItems[i].Name, i); // the first of a name wins
    }
    auto found = state.dictItems.find(name);
    if (found == state.dictItems.end() || found->second >= manager.AudioItems.size()) return nullptr;
    return &manager.AudioItems[found->second];
}

// ---- the pool

AudioSourceComp* AudioManager::NewSource() {
    AudioState& state = State();
    // The template is built once and copied for each pooled source; if it has been destroyed it is
    // built anew. playOnLoad is switched off on it because starting is left to PlaySound.
    if (!state.sourceTemplate) {
        Engine::SceneObject* object = Engine::SceneObject::Create("AudioSourceComp");
        object->AddComponent<Engine::SoundSource>()->playOnLoad = false;
        state.sourceTemplate = object->AddComponent<AudioSourceComp>();
    }
    return Engine::Instantiate(*state.sourceTemplate.Get());
}

AudioSourceComp* AudioManager::ChooseSource() {
    AudioState& state = State();
    if (!state.poolMade) {
        state.poolMade = true;
        state.audioSources.reserve(POOL_COUNT);
        for (int i = 0; i < POOL_COUNT; ++i)
            state.audioSources.emplace_back(NewSource());
    }
    // The first usable slot wins. A slot whose component or sound source is gone is refilled in
    // place, and an idle source is reused. While recording is set, live sources are never reused,
    // so a play adds a new one unless a dead slot turns up. If all 20 are playing, the 21st play
    // makes the pool 21 long.
    for (Engine::Ref<AudioSourceComp>& entry : state.audioSources) {
        AudioSourceComp* comp = entry.Get();
        if (comp == nullptr || !comp->HasSource()) {
            comp = NewSource();
            entry = comp;
            return comp;
        }
        if (!state.recording && !comp->isPlaying()) return comp;
    }
    AudioSourceComp* comp = NewSource();
    state.audioSources.emplace_back(comp);
    return comp;
}

void AudioManager::RemoveAllMissingSources() {
    std::erase_if(State().audioSources, [](const Engine::Ref<AudioSourceComp>& ref) {
        const AudioSourceComp* comp = ref.Get();
        return comp == nullptr || !comp->HasSource();
    });
}

void AudioManager::ResetPool() {
    State().audioSources.clear();
    State().poolMade = true;
}

// ---- plays

AudioPlayHandle AudioManager::PlaySound(AudioItem& item, std::optional<float> volume,
                                        std::optional<Engine::Vector3> position, Engine::Transform* parent,
                                        std::optional<float> pitch, int clipIndex) {
    // Without a host there is nothing to create or play a source on, so the caller gets an empty
    // handle.
    if (Engine::Host::CurrentOrNull() == nullptr) return {};
    AudioSourceComp* comp = ChooseSource();
    // Raised on every play, so two plays that reuse one source carry different numbers.
    ++comp->playSerial;
    comp->item = &item;
    Engine::Transform& transform = comp->GetTransform();
    // Set even when null, since a reused source may still hang under the parent of its last play.
    // The position is local to the parent, and a missing one resets the source to the origin.
    transform.SetParent(parent, false);
    transform.SetLocalPosition(position.value_or(Engine::Vector3{}));
    comp->PreInitialize();
    comp->setClip(item.GetClip(clipIndex));
    comp->setPitch(pitch.value_or(1.0f));
    // Only a parent raises the pan level to 1; a position without a parent still passes 0.
    comp->setPanLevel(parent != nullptr ? 1.0f : 0.0f);
    // The volume is capped at 1 whether it comes from the caller or from the item: 1.5 becomes 1,
    // and 0.4 stays 0.4.
    comp->ApplySettingsToAudioSource(item, std::min(1.0f, volume.value_or(item.Volume)));
    if (parent == nullptr) {
        Engine::SceneObject& object = comp->Owner();
        if (item.DontDestroyOnLoad) {
            comp->SetDoDestroyOnLoad(false);
        } else if (object.GetScene() == Engine::Scenes::KeptAcrossLoads()) {
            // A source that once played a persistent sound goes back to the scene in play.
            Engine::Scenes::MoveToScene(object, Engine::Scenes::Active());
        }
    }
    // Started last, once the clip, pitch, volume and scene are settled.
    comp->_InternalPlay();
    return AudioPlayHandle(comp);
}

AudioPlayHandle AudioManager::PlaySound(std::string_view name, std::optional<float> volume,
                                        std::optional<Engine::Vector3> position, Engine::Transform* parent,
                                        std::optional<float> pitch, int clipIndex) {
    AudioItem* item = FindItem(name);
    if (item == nullptr) return {};
    return PlaySound(*item, volume, position, parent, pitch, clipIndex);
}

AudioPlayHandle AudioManager::PlaySound(std::string_view name) {
    return PlaySound(name, std::nullopt, std::nullopt, nullptr, std::nullopt, -1);
}
AudioPlayHandle AudioManager::PlaySound(std::string_view name, int clipIndex, Engine::Transform* parent) {
    return PlaySound(name, std::nullopt, std::nullopt, parent, std::nullopt, clipIndex);
}
AudioPlayHandle AudioManager::PlaySound(std::string_view name, float volume) {
    return PlaySound(name, volume, std::nullopt, nullptr, std::nullopt, -1);
}
AudioPlayHandle AudioManager::PlaySound(std::string_view name, float volume,
                                        const Engine::Vector3& position) {
    return PlaySound(name, volume, position, nullptr, std::nullopt, -1);
}
AudioPlayHandle AudioManager::PlaySound(std::string_view name, const Engine::Vector3& position) {
    return PlaySound(name, std::nullopt, position, nullptr, std::nullopt, -1);
}
AudioPlayHandle AudioManager::PlaySound(std::string_view name, const Engine::Vector3& position,
                                        Engine::Transform* parent) {
    return PlaySound(name, std::nullopt, position, parent, std::nullopt, -1);
}
// The type of the second argument picks the overload: 1 with a parent means clip index 1, while
// 1.0f means volume 1.
AudioPlayHandle AudioManager::PlaySound(std::string_view name, float volume, Engine::Transform* parent) {
    return PlaySound(name, volume, std::nullopt, parent, std::nullopt, -1);
}
// Pitch comes before the name here, which is what sets this form apart from the one taking a
// volume after the name.
AudioPlayHandle AudioManager::PlaySound(float pitch, std::string_view name) {
    return PlaySound(name, std::nullopt, std::nullopt, nullptr, pitch, -1);
}
AudioPlayHandle AudioManager::PlaySound(std::string_view name, Engine::Transform* parent) {
    return PlaySound(name, std::nullopt, std::nullopt, parent, std::nullopt, -1);
}
// Volume and pitch come from the entry, so the table item's own volume is not used.
AudioPlayHandle AudioManager::PlaySound(const SoundEntry& entry, Engine::Transform* parent) {
    return PlaySound(entry.Name, entry.Volume, std::nullopt, parent, entry.Pitch, -1);
}

AudioPlayHandle AudioManager::PlaySoundById(int id, int clipIndex) {
    AudioManager& manager = Instance();
    // With 3 items, ids 0 to 2 play, while -1 and 3 give an empty handle.
    if (id < 0 || static_cast<std::size_t>(id) >= manager.AudioItems.size()) return {};
    return PlaySound(manager.AudioItems[static_cast<std::size_t>(id)], std::nullopt, std::nullopt, nullptr,
                     std::nullopt, clipIndex);
}
AudioPlayHandle AudioManager::PlaySoundById(int id, Engine::Transform* parent) {
    AudioManager& manager = Instance();
    if (id < 0 || static_cast<std::size_t>(id) >= manager.AudioItems.size()) return {};
    return PlaySound(manager.AudioItems[static_cast<std::size_t>(id)], std::nullopt, std::nullopt, parent);
}
AudioPlayHandle AudioManager::PlaySoundById(int id, std::optional<float> volume) {
    AudioManager& manager = Instance();
    if (id < 0 || static_cast<std::size_t>(id) >= manager.AudioItems.size()) return {};
    return PlaySound(manager.AudioItems[static_cast<std::size_t>(id)], volume);
}

AudioPlayHandle AudioManager::PlayButtonSound() { return PlaySound("SFX/UI/Button"); }

AudioPlayHandle AudioManager::PlayOverlay(std::string_view name, float volumeModifier) {
    AudioState& state = State();
    // This switch is tested first, so it wins over disableOverlay and also allows several overlays
    // at once, none of which lowers the other sounds.
    if (state.playeOverlayasNormal) return PlaySound(name);
    // One overlay at a time: until DisableOverlay clears the reference, further requests are
    // refused, including during the fade back.
    if (state.disableOverlay || state.currentOverLay) return {};
    AudioPlayHandle handle = PlaySound(name);
    AudioSourceComp* comp = handle.Get();
    if (comp == nullptr) return {};
    state.currentOverLay = comp;
    comp->disableOverlay = true;
    AudioManager& manager = Instance();
    manager.overlayModifier = volumeModifier;
    // The running fade is cancelled before a new one starts, or both would write the same modifier
    // in turn.
    manager.UpdateOverlayVolumeToken.Cancel();
    manager.UpdateOverlayVolumeToken =
        CallbackManager::PeriodicCallbackPersistent(&manager, MID_UPDATE_OVERLAY_VOLUME, kOverlayFade);
    // A static function is handed over rather than a manager pointer, so the manager is looked up
    // when the sound ends and may have been replaced by then.
    comp->WaitForMusicEnd(&AudioManager::StartOverlayRestore);
    return handle;
}

void AudioManager::StartOverlayRestore() {
    AudioManager& manager = Instance();
    // The level reached so far becomes the far end of the fade. If the overlay stops halfway at
    // 0.65, t = 1 gives 0.65 and t = 0 gives 1, so the volume returns without a jump.
    manager.overlayModifier = manager.Settings.OverlayVolumeModifier;
    manager.UpdateOverlayVolumeToken.Cancel();
    manager.UpdateOverlayVolumeToken = CallbackManager::PeriodicCallbackInversePersistent(
        &manager, MID_UPDATE_OVERLAY_VOLUME, MID_DISABLE_OVERLAY, kOverlayFade);
}

void AudioManager::UpdateOverlayVolume(float t) {
    // At t = 0 the modifier is 1, meaning no reduction, and at t = 1 it is overlayModifier. With a
    // modifier of 0.3, t = 0.5 gives 0.65.
    Settings.OverlayVolumeModifier = Engine::Math::Lerp(1.0f, overlayModifier, t);
    UpdateVolumeSettings();
}

void AudioManager::DisableOverlay() {
    AudioState& state = State();
    // The source may have been destroyed meanwhile, so only a live one has its flag cleared; the
    // reference is dropped either way, which lets the next overlay in.
    if (AudioSourceComp* comp = state.currentOverLay.Get()) comp->disableOverlay = false;
    state.currentOverLay.Reset();
}

void AudioManager::OnCallback(int methodID, float time) {
    if (methodID == MID_UPDATE_OVERLAY_VOLUME) UpdateOverlayVolume(time);
    if (methodID == MID_DISABLE_OVERLAY) DisableOverlay();
}

void AudioManager::FreeTokens() { UpdateOverlayVolumeToken.Cancel(); }

std::vector<std::string> AudioManager::GetAssetBundleObjects(int) { return {}; }

void AudioManager::PlayOnAwakeItems() {
    for (AudioItem& item : AudioItems) {
        if (item.PlayOnAwake) PlaySound(item, item.Volume);
    }
    // Changes only the target of later fades; the modifier in Settings keeps its value.
    overlayModifier = 1.0f;
}

// ---- preloading and queries

void AudioManager::Preload(std::string_view name, int) {
    if (AudioItem* item = FindItem(name)) item->Preload();
}

void AudioManager::PreloadAllSFX() {
    for (AudioItem& item : Instance().AudioItems) {
        // Music is left out, and so is any effect whose BundleID is not 0.
        if (item.Type == SoundType::SoundEffect && item.BundleID() == 0) item.Preload();
    }
}

bool AudioManager::GetAudioItemIs3D(std::string_view name) {
    const AudioItem* item = FindItem(name);
    return item != nullptr && item->Is3D;
}

float AudioManager::GetAudioItemLength(std::string_view name) {
    const AudioItem* item = FindItem(name);
    if (item == nullptr) return -1.0f;
    const std::shared_ptr<const Engine::SoundClip> clip = item->AudioClips[0];
    return clip ? clip->Length() : -1.0f;
}

// ---- volumes and mutes

namespace {
float Clamped(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }
} // namespace

float AudioManager::MasterVolume() { return Instance().Settings.MasterVolume; }
void AudioManager::SetMasterVolume(float value) {
    Instance().Settings.MasterVolume = Clamped(value);
    Instance().UpdateVolumeSettings();
}
float AudioManager::MusicVolume() { return Instance().Settings.MusicVolume; }
void AudioManager::SetMusicVolume(float value) {
    Instance().Settings.MusicVolume = Clamped(value);
    Instance().UpdateVolumeSettings();
}
float AudioManager::SoundEffectsVolume() { return Instance().Settings.SoundEffectsVolume; }
void AudioManager::SetSoundEffectsVolume(float value) {
    Instance().Settings.SoundEffectsVolume = Clamped(value);
    Instance().UpdateVolumeSettings();
}
bool AudioManager::IsMusicMuted() { return Instance().Settings.IsMusicMuted; }
// Sets the flag alone and does not touch sources already playing; MuteAllMusic and UnMuteAllMusic
// do both.
void AudioManager::SetIsMusicMuted(bool value) { Instance().Settings.IsMusicMuted = value; }
bool AudioManager::IsSoundEffectsMuted() { return Instance().Settings.IsSoundEffectsMuted; }
void AudioManager::SetIsSoundEffectsMuted(bool value) { Instance().Settings.IsSoundEffectsMuted = value; }

// A sound that is neither music nor an effect is muted only by IsAllMuted.
bool AudioManager::MutesType(SoundType type) const {
    return Settings.IsAllMuted || (type == SoundType::Music && Settings.IsMusicMuted) ||
           (type == SoundType::SoundEffect && Settings.IsSoundEffectsMuted);
}

void AudioManager::UpdateVolumeSettings() {
    for (const Engine::Ref<AudioSourceComp>& ref : State().audioSources) {
        AudioSourceComp* comp = ref.Get();
        if (comp != nullptr && comp->item != nullptr) comp->UpdateVolume(1.0f);
    }
}

namespace {
// Dead entries are removed before the walk. The visitor must not start a sound, because a play can
// append to the pool and invalidate the loop's iterators.
template <class Visit> void ForEachSourceWithItem(Visit visit) {
    AudioManager::Instance().RemoveAllMissingSources();
    for (const Engine::Ref<AudioSourceComp>& ref : AudioManager::Pool()) {
        AudioSourceComp* comp = ref.Get();
        if (comp != nullptr && comp->item != nullptr) visit(*comp);
    }
}
} // namespace

void AudioManager::MuteAll() {
    Settings.IsAllMuted = true;
    ForEachSourceWithItem([](AudioSourceComp& comp) { comp.Mute(); });
}

void AudioManager::UnMuteAll() {
    // The music and effects flags are left as they were, so MutesType can still be true for those
    // types afterwards.
    Settings.IsAllMuted = false;
    ForEachSourceWithItem([](AudioSourceComp& comp) { comp.UnMute(); });
}

void AudioManager::MuteAllMusic() {
    Settings.IsMusicMuted = true;
    // While everything is muted only the flag is recorded, as the sources are silent already.
    const bool all = Settings.IsAllMuted;
    ForEachSourceWithItem([all](AudioSourceComp& comp) {
        if (!all && comp.item->Type == SoundType::Music) comp.Mute();
    });
}

void AudioManager::UnMuteAllMusic() {
    Settings.IsMusicMuted = false;
    // Lifting the music mute must not make sources audible under a general mute, so they are left
    // alone while IsAllMuted holds.
    const bool all = Settings.IsAllMuted;
    ForEachSourceWithItem([all](AudioSourceComp& comp) {
        if (!all && comp.item->Type == SoundType::Music) comp.UnMute();
    });
}

void AudioManager::MuteAllSoundEffects() {
    Settings.IsSoundEffectsMuted = true;
    const bool all = Settings.IsAllMuted;
    ForEachSourceWithItem([all](AudioSourceComp& comp) {
        if (!all && comp.item->Type == SoundType::SoundEffect) comp.Mute();
    });
}

void AudioManager::UnMuteAllSoundEffects() {
    Settings.IsSoundEffectsMuted = false;
    const bool all = Settings.IsAllMuted;
    ForEachSourceWithItem([all](AudioSourceComp& comp) {
        if (!all && comp.item->Type == SoundType::SoundEffect) comp.UnMute();
    });
}

// ---- the generated handles

AudioPlayHandle AudioManager::GeneratedAudioObject::Play() const { return PlaySound(Name); }
// Only the name is stored and it is looked up on each call, so a handle keeps working after the
// table is replaced, provided the new one has that name.
AudioPlayHandle AudioManager::GeneratedAudioObject::Play(Engine::Transform* transform) const {
    return PlaySound(Name, transform);
}
AudioPlayHandle AudioManager::GeneratedAudioObject::PlayAt(int index, Engine::Transform* transform) const {
    return PlaySound(Name, index, transform);
}
AudioPlayHandle AudioManager::GeneratedAudioObject::PlayWithVolume(float volume) const {
    return PlaySound(Name, volume);
}
AudioPlayHandle AudioManager::GeneratedAudioObject::PlayOverLay(float modifier) const {
    return PlayOverlay(Name, modifier);
}
void AudioManager::GeneratedAudioObject::PreLoad() const { Preload(Name); }
void AudioManager::GeneratedAudioObject::PreLoad(int index) const { Preload(Name, index); }
