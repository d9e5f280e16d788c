/*
 * Builds a map platform by platform, has the character's form picked for the platform ahead, and
 * keeps a log of what the run did. The platform helper adds to the list held by MapController,
 * while the recorder hangs itself on the static listener lists of EventQueue for as long as it
 * lives. Events raised before the recorder is constructed are therefore missing from its log. The
 * form helper acts on the moment of the call, so it belongs inside the loop that steps the game.
 */
#pragma once

// Helpers for runs of the character: small maps built in code, an event recorder, and the bot
// that picks, while airborne, the first form the next platform allows.

#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/app/MapController.h"
#include "Scripts/platforms/Platform.h"
#include "Scripts/player/PlayerController.h"
#include "Scripts/pictures/TerrainTemplates.h"
#include "app/AutoPlayer.h"

#include <string>
#include <string_view>
#include <vector>

namespace GameTests {

// Appends a platform of terrain id `id` at (x, y) with `size` middle pieces to the map's list.
inline Quabb::Platform* AddPlatform(int id, float x, float y = 0.0f, int size = 1) {
    // The id must name a template whose object carries a Platform, since both pointers are used
    // unchecked.
    Engine::SceneObject* object = Quabb::TerrainTemplates::Create(id);
    object->GetTransform().SetPosition(Engine::Vector3(x, y, 0.0f));
    auto* platform = object->GetComponent<Quabb::Platform>();
    platform->Size(size);
    // Added after place and size are set, so the list receives a finished platform. The order of
    // calls is the order of the list; x comes from the caller and is not worked out from the
    // platform before.
    Quabb::MapController::PlatformList().Add(Engine::Ref<Quabb::Platform>(platform));
    return platform;
}

inline int IdOf(Quabb::PlatformTypes kind) { return Quabb::TerrainTemplates::IdOf(kind); }

// The pooled sources now playing the named sound.
inline int PlayingCount(std::string_view name) {
    int count = 0;
    for (const Engine::Ref<AudioSourceComp>& ref : AudioManager::Pool()) {
        const AudioSourceComp* source = ref.Get();
        // A pool entry may be an empty reference or a source without an item, so both are ruled
        // out before the name is read.
        if (source != nullptr && source->item != nullptr && source->item->Name == name && source->isPlaying())
            ++count;
    }
    return count;
}

// The launcher's picking rule: while airborne, the first form the next platform allows.
inline Quabb::PlatformTypes NextStandingKind(int index) { return Quabb::NextStandingKind(index); }
// Keeps no state here, so a runner calls it again before every step, as RunUntil does while
// pressing.
inline void PressForNextPlatform(const Quabb::PlayerController& player) {
    Quabb::PickFormForNextPlatform(player);
}

// Writes down the run's events in order as short lines ("index 1", "landed", "left 0",
// "died Water Humanoid", "ended 3 completed"); airborne landed-false events are left out.
class RunRecorder : public Quabb::IOnCurrentPlatformIndexChangedListener,
                    public Quabb::ILandedStateChangedListener,
                    public Quabb::ILeftPlatformListener,
                    public Quabb::IOnPlayerDiedListener,
                    public Quabb::IOnPlayerSpawnedListener,
                    public Quabb::IOnPlayerFormChangedListener,
                    public Quabb::IOnLevelEndedListener,
                    public Quabb::IOnPlayerPositionChangedListener {
public:
    // Positions have a list of their own, so they do not break up the sequence of event lines.
    std::vector<std::string> events;
    std::vector<Engine::Vector3> positions;
    // Place and cause of the latest death: a second one overwrites them, and they mean nothing
    // while deaths is 0.
    Engine::Vector3 deathPosition;
    Quabb::PlatformTypes deathCause = Quabb::PlatformTypes::None;
    int deaths = 0;
    int levelEnds = 0;

    // Each list is handed this object's address, so the recorder must stay in place until the
    // destructor takes it off.
    RunRecorder() {
        using Quabb::EventQueue;
        EventQueue::OnCurrentPlatformIndexChangedListeners().Add(this);
        EventQueue::LandedStateChangedListeners().Add(this);
        EventQueue::LeftPlatformListeners().Add(this);
        EventQueue::OnPlayerDiedListeners().Add(this);
        EventQueue::OnPlayerSpawnedListeners().Add(this);
        EventQueue::OnPlayerFormChangedListeners().Add(this);
        EventQueue::OnLevelEndedListeners().Add(this);
        EventQueue::OnPlayerPositionChangedListeners().Add(this);
    }
    // Mirrors the constructor list for list; one left out would keep pointing at a recorder that
    // is gone.
    ~RunRecorder() override {
        using Quabb::EventQueue;
        EventQueue::OnCurrentPlatformIndexChangedListeners().Remove(this);
        EventQueue::LandedStateChangedListeners().Remove(this);
        EventQueue::LeftPlatformListeners().Remove(this);
        EventQueue::OnPlayerDiedListeners().Remove(this);
        EventQueue::OnPlayerSpawnedListeners().Remove(this);
        EventQueue::OnPlayerFormChangedListeners().Remove(this);
        EventQueue::OnLevelEndedListeners().Remove(this);
        EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    }
    // A copy would not run the constructor above, so it would never be registered.
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    void OnCurrentPlatformIndexChanged(int index) override {
        events.push_back("index " + std::to_string(index));
    }
    void OnLandedStateChangedListener(bool landed) override {
        if (landed) events.push_back("landed");
    }
    void OnLeftPlatform(int index) override { events.push_back("left " + std::to_string(index)); }
    // Cause and form are written as their enum numbers, cause first: cause 3 with form 1 gives
    // "died 3 1".
    void OnPlayerDied(const Engine::Vector3& at, Quabb::PlatformTypes cause,
                      Quabb::PlayerForms form) override {
        ++deaths;
        deathPosition = at;
        deathCause = cause;
        events.push_back("died " + std::to_string(static_cast<int>(cause)) + " " +
                         std::to_string(static_cast<int>(form)));
    }
    void OnPlayerSpawned(const Engine::Vector3&) override { events.push_back("spawned"); }
    // Only the second form is written; the first one and the flag are dropped.
    void OnPlayerFormChanged(Quabb::PlayerForms, Quabb::PlayerForms form, bool) override {
        events.push_back("form " + std::to_string(static_cast<int>(form)));
    }
    // A level ended without completion reads "ended 3 left", which differs from "left 3" for a
    // platform.
    void OnLevelEnded(int level, bool completed) override {
        ++levelEnds;
        events.push_back("ended " + std::to_string(level) + (completed ? " completed" : " left"));
    }
    void OnPlayerPositionChanged(const Engine::Vector3& at) override { positions.push_back(at); }
};

} // namespace GameTests
