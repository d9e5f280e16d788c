/*
 * Picks which clip of a sound plays next and loads it through the current host's sound system.
 * Loading keeps nothing here; the only state carried between plays is the last index chosen by
 * mode, from which the next choice may follow.
 */
#include "ExternalShared/media/audio/AudioItem.h"

#include "Engine/audio/SoundClip.h"
#include "Engine/audio/SoundSystem.h"
#include "Engine/core/Random.h"
#include "Engine/loop/Host.h"

#include <algorithm>
#include <utility>

std::shared_ptr<const Engine::SoundClip> ClipReference::Load() const {
    Engine::Host* host = Engine::Host::CurrentOrNull();
    if (host == nullptr || Path.empty()) return nullptr;
    return host->Sound().LoadClip(Path);
}

std::shared_ptr<const Engine::SoundClip> Clips::operator[](int i) const {
    if (i < 0 || i >= Length()) return nullptr;
    return bundleObjects[static_cast<std::size_t>(i)].Load();
}

// With no clips the 0 is out of range too, and operator[] answers it with null.
int Clips::GetRandom() const { return Length() > 0 ? Engine::Random::Range(0, Length()) : 0; }

void Clips::Preload() const {
    for (const ClipReference& clip : bundleObjects)
        clip.Load();
}

void Clips::Swap(int from, int to) {
    if (from < 0 || to < 0 || from >= Length() || to >= Length()) return;
    std::swap(bundleObjects[static_cast<std::size_t>(from)], bundleObjects[static_cast<std::size_t>(to)]);
}

int AudioItem::BundleID() const {
    return AudioClips.bundleObjects.empty() ? 0 : AudioClips.bundleObjects[0].BundleID;
}

void AudioItem::SetBundleID(int id) {
    for (ClipReference& clip : AudioClips.bundleObjects)
        clip.BundleID = id;
}

void AudioItem::Preload() const { AudioClips.Preload(); }

int AudioItem::GetClipIndex(int index) {
    const int n = AudioClips.Length();
    if (!IsCollection || n < 2) return 0;
    // Not checked against n: operator[] gives null for an index past the end.
    if (index >= 0) return index;
    int chosen = 0;
    switch (Mode) {
    case PlayMode::RandomAntiRepeat:
        chosen = Engine::Random::Range(0, n);
        // A repeat steps to the next clip: with 3 clips, 2 after 2 becomes 0.
        if (chosen == lastUsedClip_) chosen = (lastUsedClip_ + 1) % n;
        break;
    case PlayMode::Random:
        chosen = Engine::Random::Range(0, n);
        break;
    case PlayMode::Sequential:
        chosen = (lastUsedClip_ + 1) % n;
        break;
    case PlayMode::Reverse:
        // The initial -1 gives -2, wrapped to the last clip. The min covers a list that has
        // shrunk: last 5 with 3 clips gives 2.
        chosen = std::min(lastUsedClip_, n) - 1;
        if (chosen < 0) chosen = n - 1;
        break;
    }
    lastUsedClip_ = chosen;
    return chosen;
}
