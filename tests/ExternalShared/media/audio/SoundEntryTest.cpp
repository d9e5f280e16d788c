// Sound entries on scene components, the player component and the collision sound.

#include "AudioTestSupport.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/physics/Shape2D.h"
#include "ExternalShared/media/audio/AudioManagerPlayer.h"
#include "ExternalShared/media/audio/CollisionSound.h"
#include "ExternalShared/media/audio/SoundEntry.h"

namespace AudioTests {
namespace {

// Plays sounds through SoundEntry objects, alone and inside the two components that own them, and
// checks where the source is placed and which play a stop reaches. An entry keeps the handle of
// its last play, and stopping goes through that handle, so an entry whose source has been reused
// has no effect on the new sound. The set-up supplies a positional sound, a flat one and two
// loops, along with an owner object whose transform the sources can be attached to.
class SoundEntryTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        AudioItem positional = Item("thud");
        positional.Is3D = true;
        AudioItem loop = Item("hum", {"Sounds/short.wav"});
        loop.Loop = true;
        AudioItem drone = Item("drone");
        drone.Loop = true;
        Table({positional, Item("flat"), loop, drone});
        owner = Engine::SceneObject::Create("owner");
    }
    // Volume 0.5 and pitch 1.5 differ from the neutral 1, so a test can tell whether the entry's
    // own values or the item's were used.
    SoundEntry Entry(std::string name, AudioPan pan = AudioPan::Auto, bool global = false) {
        SoundEntry entry;
        entry.Name = std::move(name);
        entry.Pan = pan;
        entry.UseGlobalSettings = global;
        entry.Volume = 0.5f;
        entry.Pitch = 1.5f;
        return entry;
    }
    Engine::SceneObject* owner = nullptr;
};

TEST_F(SoundEntryTest, PlacementByPanAndGlobalSettings) {
    struct Case {
        const char* name;
        AudioPan pan;
        bool global;
        bool underOwner;
        float blend;
        float volume;
    };
    // Without global settings the entry's pan decides, and Auto means flat even for an item marked
    // 3D. With global settings the item decides about both placement and volume: the last case
    // stays flat despite Force3D, and the entry's 0.5 gives way to 1.
    const Case cases[] = {
        {"thud", AudioPan::Auto, false, false, 0.0f, 0.5f},
        {"thud", AudioPan::Force2D, false, false, 0.0f, 0.5f},
        {"thud", AudioPan::Force3D, false, true, 1.0f, 0.5f},
        {"thud", AudioPan::Auto, true, true, 1.0f, 1.0f},
        {"flat", AudioPan::Force3D, true, false, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SoundEntry entry = Entry(c.name, c.pan, c.global);
        const AudioPlayHandle play = entry.Play(&owner->GetTransform());
        ASSERT_TRUE(play) << c.name;
        EXPECT_EQ(play->GetTransform().Parent() == &owner->GetTransform(), c.underOwner) << c.name;
        EXPECT_FLOAT_EQ(play->panLevel(), c.blend) << c.name;
        EXPECT_FLOAT_EQ(play->volume(), c.volume) << c.name;
        EXPECT_EQ(entry.m_AudioSourceComp, play);
        entry.Stop();
        EXPECT_FALSE(play.IsPlaying());
    }
}

TEST_F(SoundEntryTest, DisabledEntriesAndMissingTransformsReturnTheLastPlay) {
    SoundEntry none = Entry("None");
    EXPECT_FALSE(none.Enabled());
    EXPECT_FALSE(none.Play(&owner->GetTransform()));
    EXPECT_FALSE(none.PlayOverlay());
    SoundEntry empty = Entry("");
    EXPECT_FALSE(empty.Enabled());

    SoundEntry entry = Entry("thud", AudioPan::Force3D);
    const AudioPlayHandle first = entry.Play(&owner->GetTransform());
    // A 3D play needs a transform to attach to. Without one nothing new starts, and the caller
    // gets the handle of the earlier play, which is still valid.
    EXPECT_EQ(entry.Play(nullptr), first);
    EXPECT_EQ(AudioManager::Pool().size(), 20u);
    // The first answer is kept even if the name changes later.
    entry.Name = "None";
    // Enabled() is worked out once, at its first use, and then remembered. Changing the name of an
    // entry that has already been used does not switch it off.
    EXPECT_TRUE(entry.Enabled());
}

TEST_F(SoundEntryTest, StopReachesOnlyTheEntrysOwnPlay) {
    SoundEntry entry = Entry("hum");
    const AudioPlayHandle hum = entry.Play(nullptr);
    // The item loops, so looping is turned off on this one play to let its half-second clip end
    // and free the source.
    hum->setLoop(false);
    Steps(6); // ended; the source is free again
    const AudioPlayHandle other = AudioManager::PlaySound("flat");
    ASSERT_EQ(other.Get(), AudioManager::Pool()[0].Get());
    // The entry still holds the handle of the finished play on this same source, and the stop must
    // recognise that the source has moved on.
    entry.Stop();
    EXPECT_TRUE(other.IsPlaying());
}

TEST_F(SoundEntryTest, ThePlayerPlaysAndStopsItsEntries) {
    Engine::SceneObject* object = Engine::SceneObject::Create("player");
    auto* player =
        object->AddComponent<AudioManagerPlayer>(std::vector<SoundEntry>{Entry("drone"), Entry("None")});
    // There is one handle slot per entry from the start, including the disabled one, so both lists
    // share the same index.
    EXPECT_EQ(player->SourceComponents.size(), 2u);
    player->FadeDuration = 0.5f;
    player->ForceOnce = true;
    player->Play(0);
    player->Play(1);
    const AudioPlayHandle hum = player->SourceComponents[0];
    ASSERT_TRUE(hum);
    EXPECT_FALSE(player->SourceComponents[1]);
    EXPECT_FALSE(hum->loop()) << "played once";
    // Two of the 4 fade steps bring the volume to half of the entry's 0.5.
    Steps(2);
    EXPECT_NEAR(hum->volume(), 0.25f, 1e-5f) << "faded in with its entry's volume";
    // The stop arrives while the fade-in is still running and has to replace it. It also takes
    // FadeDuration, so the sound survives 2 steps but not 5.
    player->Stop(0);
    Steps(2);
    EXPECT_TRUE(hum.IsPlaying()) << "fading out";
    Steps(3);
    EXPECT_FALSE(hum.IsPlaying());
    // Index 5 is beyond the two entries, and the call has to return without touching anything.
    player->Stop(5);
}

TEST_F(SoundEntryTest, ThePlayerStartsItsFirstEntryWhenAsked) {
    Engine::SceneObject* object = Engine::SceneObject::Create("player");
    auto* player = object->AddComponent<AudioManagerPlayer>(std::vector<SoundEntry>{Entry("flat")});
    // The flag is set after the component was added and still counts, because it is read during
    // the next step and not while adding.
    player->PlayOnEnable = true;
    Steps(1);
    EXPECT_TRUE(player->SourceComponents[0].IsPlaying());
}

TEST_F(SoundEntryTest, CollisionSoundsNeedSpeedAndAPauseBetweenThem) {
    auto* sound = owner->AddComponent<CollisionSound>();
    sound->ImpactSound = Entry("thud");
    sound->ImpactTreshold = 2.0f;
    sound->RepeatTime = 1.0f;
    // This puts the clock beyond the one-second repeat time before the first contact arrives.
    Steps(12); // 1.5 s of game time
    Engine::Contact2D soft;
    // The speed is the length of the vector, about 1.41 here, which is below the threshold of 2
    // although the two parts add up to 2.
    soft.relativeVelocity = {1.0f, 1.0f};
    Engine::Contact2D hard;
    hard.relativeVelocity = {3.0f, 0.0f};

    sound->CollisionEntered(soft);
    EXPECT_EQ(AudioManager::Pool().size(), 0u) << "too soft: nothing played";
    sound->CollisionEntered(hard);
    // The pool is created by the first play, so its size going from 0 to 20 marks the moment a
    // sound was really requested.
    ASSERT_EQ(AudioManager::Pool().size(), 20u);
    EXPECT_TRUE(AudioManager::Pool()[0]->isPlaying());
    // The entry's pan is Auto without global settings, which alone would play flat. The collision
    // sound attaches the source to its own object all the same.
    EXPECT_EQ(AudioManager::Pool()[0]->GetTransform().Parent(), &owner->GetTransform());
    Steps(4);
    sound->CollisionEntered(hard);
    EXPECT_FALSE(AudioManager::Pool()[1]->isPlaying()) << "within the repeat time";
    // Together with the 4 steps before, 1.125 s have passed since the last sound. The first one
    // lasts ten seconds and still holds source 0, so the new one appears on source 1.
    Steps(5);
    sound->CollisionEntered(hard);
    EXPECT_TRUE(AudioManager::Pool()[1]->isPlaying());
}

} // namespace
} // namespace AudioTests
