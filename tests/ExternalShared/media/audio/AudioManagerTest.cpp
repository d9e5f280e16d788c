// The audio manager: the pool, clip order, volumes, mutes, ducking, scene persistence, the
// guarded id and length forms and the per-play handles.

#include "AudioTestSupport.h"

#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

namespace AudioTests {
namespace {

using CallbackManagement::CallbackManager;

// Plays sounds through the static AudioManager calls and checks the handles, pool, volumes and
// mutes that result. A test that plays first installs its own sound table with Table(), because a
// play looks its name up there, and then moves time with Steps(), where one step is 0.125 s and
// one mixed frame. Results are read on two levels: the handle and its pooled component show the
// volume of the play itself, while Engine(handle) reaches the source underneath, which carries the
// final volume and mute.
class AudioManagerTest : public AudioTest {};

TEST_F(AudioManagerTest, TwentyOneSoundsAtOnceLeaveAPoolOfTwentyOne) {
    Table({Item("long"), Item("short", {"Sounds/short.wav"})});
    std::vector<AudioPlayHandle> plays;
    // The first play fills the pool with 20 sources. Plays 1 to 20 take one each, and the 21st
    // finds none free and adds another.
    for (int i = 0; i < 21; ++i)
        plays.push_back(AudioManager::PlaySound("long"));
    EXPECT_EQ(AudioManager::Pool().size(), 21u);
    for (const AudioPlayHandle& play : plays)
        EXPECT_TRUE(play.IsPlaying());

    // A free source is taken from the front; the pool does not shrink.
    AudioSourceCompExtension::Stop(plays[3]);
    const AudioPlayHandle next = AudioManager::PlaySound("short");
    EXPECT_EQ(next.Get(), AudioManager::Pool()[3].Get());
    EXPECT_EQ(AudioManager::Pool().size(), 21u);

    // Destroyed sources stay listed until a mute operation drops them.
    Engine::Destroy(&AudioManager::Pool()[0]->Owner());
    // Time moves on so that the destruction takes effect, yet the entry for source 0 is still
    // counted. Code that walks the pool therefore has to expect destroyed entries.
    Steps(1);
    EXPECT_EQ(AudioManager::Pool().size(), 21u);
    AudioManager::MuteMusic();
    EXPECT_EQ(AudioManager::Pool().size(), 20u);
}

TEST_F(AudioManagerTest, AStaleHandleStopsNothing) {
    Table({Item("short", {"Sounds/short.wav"}), Item("music", {"Sounds/long.wav"}, SoundType::Music)});
    const AudioPlayHandle click = AudioManager::PlaySound("short");
    // The plain pointer is kept because click.Get() turns null once the source is handed to
    // another play, and the test still needs to identify that source and read its volume.
    AudioSourceComp* comp = click.Get();
    Steps(6); // the click has ended
    EXPECT_FALSE(click.IsPlaying());
    const AudioPlayHandle music = AudioManager::PlaySound("music");
    ASSERT_EQ(music.Get(), comp) << "the pool hands the same source on";

    EXPECT_EQ(click.Get(), nullptr);
    EXPECT_FALSE(click.IsPlaying()) << "the old holder does not see the music as its own";
    // Both forms of stop are tried, at once and with a fade. A 0.5 s fade takes 4 steps, so the 8
    // steps below would expose a fade wrongly started on the music.
    AudioSourceCompExtension::Stop(click);
    AudioSourceCompExtension::Stop(click, 0.5f);
    Steps(8);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FLOAT_EQ(comp->volume(), 1.0f);
}

TEST_F(AudioManagerTest, ClipOrdersOfACollection) {
    struct Case {
        PlayMode mode;
        std::vector<int> explicitAt; // -1 plays by the mode
        std::vector<int> expected;
    };
    // An explicit index is played but does not move the order on. In the third case the mode gives
    // 0, index 2 is asked for, and the mode then continues with 1 and 2. Reverse starts at the
    // last clip, so with three clips it gives 2, 1, 0 and wraps to 2.
    const Case cases[] = {
        {PlayMode::Sequential, {-1, -1, -1, -1}, {0, 1, 2, 0}},
        {PlayMode::Reverse, {-1, -1, -1, -1}, {2, 1, 0, 2}},
        {PlayMode::Sequential, {-1, 2, -1, -1}, {0, 2, 1, 2}},
        {PlayMode::Reverse, {-1, 0, -1}, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        AudioItem item = Item("set", {"Sounds/c0.wav", "Sounds/c1.wav", "Sounds/c2.wav"});
        item.Mode = c.mode;
        std::vector<int> got;
        for (int index : c.explicitAt)
            got.push_back(item.GetClipIndex(index));
        EXPECT_EQ(got, c.expected) << static_cast<int>(c.mode);
    }
    // A play gives the chosen clip to the source; a single sound always plays clip 0.
    AudioItem set = Item("set", {"Sounds/c0.wav", "Sounds/c1.wav", "Sounds/c2.wav"});
    set.Mode = PlayMode::Reverse;
    Table({set});
    // The clips c0, c1 and c2 have 8, 9 and 10 frames, so a frame count of 10 identifies c2, the
    // first clip in reverse order.
    EXPECT_EQ(AudioManager::PlaySound("set").Get()->clip()->Frames(), 10u);
    AudioItem single = Item("one", {"Sounds/c1.wav"});
    single.Mode = PlayMode::Reverse;
    EXPECT_EQ(single.GetClipIndex(), 0);
}

TEST_F(AudioManagerTest, RandomChoicesNeverRepeatInAntiRepeatMode) {
    // Two clips are the tightest case: each draw has just one permitted answer, so a plain random
    // choice would almost surely repeat within 50 draws.
    AudioItem item = Item("set", {"Sounds/c0.wav", "Sounds/c1.wav"});
    item.Mode = PlayMode::RandomAntiRepeat;
    int last = item.GetClipIndex();
    for (int i = 0; i < 50; ++i) {
        const int next = item.GetClipIndex();
        EXPECT_NE(next, last);
        last = next;
    }
}

TEST_F(AudioManagerTest, MuteRulesPerType) {
    struct Case {
        bool all, music, effects;
        SoundType type;
        bool muted;
    };
    const Case cases[] = {
        {false, false, false, SoundType::Music, false},
        {false, true, false, SoundType::Music, true},
        {false, true, false, SoundType::SoundEffect, false},
        {false, false, true, SoundType::SoundEffect, true},
        {false, false, true, SoundType::Music, false},
        {true, false, false, SoundType::Music, true},
        {true, false, false, SoundType::SoundEffect, true},
    };
    for (const Case& c : cases) {
        // A new manager is installed for each case, so no flag carries over. The flags are set
        // before the play, which shows that a play takes them up when it starts.
        AudioManager& manager = Table({Item("s", {"Sounds/long.wav"}, c.type)});
        manager.Settings.IsAllMuted = c.all;
        manager.Settings.IsMusicMuted = c.music;
        manager.Settings.IsSoundEffectsMuted = c.effects;
        const AudioPlayHandle play = AudioManager::PlaySound("s");
        // Engine(play) calls the fixture's helper, although Engine is also a namespace. In front
        // of :: the compiler looks for namespaces and types and passes over functions, so both
        // uses work side by side.
        EXPECT_EQ(Engine(play).mute, c.muted) << c.all << c.music << c.effects << static_cast<int>(c.type);
        AudioSourceCompExtension::Stop(play);
    }
}

TEST_F(AudioManagerTest, MuteOperationsOnPlayingSources) {
    Table({Item("music", {"Sounds/long.wav"}, SoundType::Music), Item("sfx", {"Sounds/long.wav"})});
    const AudioPlayHandle music = AudioManager::PlaySound("music");
    const AudioPlayHandle sfx = AudioManager::PlaySound("sfx");

    AudioManager::MuteSoundEffects(); // the game's pause
    EXPECT_FALSE(Engine(music).mute);
    EXPECT_TRUE(Engine(sfx).mute);
    AudioManager::UnMuteSoundEffects();
    EXPECT_FALSE(Engine(sfx).mute);

    AudioManager::MuteEverything();
    EXPECT_TRUE(Engine(music).mute);
    EXPECT_TRUE(Engine(sfx).mute);
    // The mute for everything and the mute per type are separate flags, and either one is enough
    // to silence a source. Clearing the music flag here leaves the other one set.
    AudioManager::UnMuteMusic(); // everything stays muted
    EXPECT_TRUE(Engine(music).mute);
    AudioManager::MuteMusic();
    AudioManager::UnMuteEverything(); // music is still muted by its own flag
    EXPECT_TRUE(Engine(music).mute);
    EXPECT_FALSE(Engine(sfx).mute);

    AudioManager::SetIsSoundEffectsMuted(true); // the flag alone changes no source
    EXPECT_FALSE(Engine(sfx).mute);
}

TEST_F(AudioManagerTest, VolumeIsMasterTimesTypeVolumeTimesThePlay) {
    Table({Item("music", {"Sounds/long.wav"}, SoundType::Music), Item("sfx", {"Sounds/long.wav"})});
    const AudioPlayHandle music = AudioManager::PlaySound("music", 0.5f);
    const AudioPlayHandle sfx = AudioManager::PlaySound("sfx", 3.0f); // a play never exceeds 1
    AudioManager::SetMusicVolume(0.5f);
    AudioManager::SetSoundEffectsVolume(2.0f);
    AudioManager::SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(AudioManager::SoundEffectsVolume(), 1.0f);
    // The factors are master 0.5, music volume 0.5 and the play's own 0.5, which makes 0.125.
    EXPECT_FLOAT_EQ(Engine(music).volume, 0.5f * 0.5f * 0.5f);
    // The play's 3.0 and the type volume of 2.0 are both held at 1, so the master volume of 0.5 is
    // all that remains.
    EXPECT_FLOAT_EQ(Engine(sfx).volume, 0.5f);
    AudioManager::SetMasterVolume(-1.0f);
    EXPECT_FLOAT_EQ(Engine(sfx).volume, 0.0f);
}

TEST_F(AudioManagerTest, DuckingToThreeTenthsOverHalfASecondAndBack) {
    Table({Item("music", {"Sounds/long.wav"}, SoundType::Music), Item("voice", {"Sounds/c0.wav"})});
    const AudioPlayHandle music = AudioManager::PlaySound("music");
    const AudioPlayHandle voice = AudioManager::PlayOverlay("voice", 0.3f);
    ASSERT_TRUE(voice);
    EXPECT_EQ(AudioManager::CurrentOverLay(), voice.Get());
    // A refused overlay returns an empty handle and leaves the running one in place.
    EXPECT_FALSE(AudioManager::PlayOverlay("voice", 0.3f)) << "one overlay at a time";

    std::vector<float> ducked;
    // Half a second is 4 steps, and each takes a quarter of the 0.7 between full and ducked
    // volume. The music goes through 0.825, 0.65, 0.475 and 0.3.
    for (int i = 0; i < 4; ++i) {
        Steps(1);
        ducked.push_back(Engine(music).volume);
    }
    EXPECT_NEAR(ducked[0], 1.0f - 0.7f * 0.25f, 1e-5f);
    EXPECT_NEAR(ducked[1], 1.0f - 0.7f * 0.5f, 1e-5f);
    EXPECT_NEAR(ducked[3], 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(Engine(voice).volume, 1.0f) << "the overlay itself is not ducked";

    Steps(6); // the voice (one second) has ended; the restore has begun
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_GT(Engine(music).volume, 0.3f);
    EXPECT_FALSE(AudioManager::PlayOverlay("voice", 0.3f)) << "blocked until the restore has finished";
    // The restore takes half a second as well, so 4 more steps are enough to finish it whichever
    // step it began on. Only then is the overlay slot empty and a new overlay accepted.
    Steps(4);
    EXPECT_FLOAT_EQ(Engine(music).volume, 1.0f);
    EXPECT_EQ(AudioManager::CurrentOverLay(), nullptr);
    EXPECT_TRUE(AudioManager::PlayOverlay("voice", 0.3f));
}

TEST_F(AudioManagerTest, FadingInTheOverlaySourceEndsTheOverlayAtOnce) {
    // The voice uses the ten-second clip here, so the overlay cannot end within this test because
    // its clip ran out.
    Table({Item("music", {"Sounds/long.wav"}, SoundType::Music), Item("voice", {"Sounds/long.wav"})});
    AudioManager::PlaySound("music");
    const AudioPlayHandle voice = AudioManager::PlayOverlay("voice", 0.3f);
    Steps(4);
    voice->FadeIn(0.5f, 1.0f);
    // The restore needs 4 steps, and the fifth leaves room for its start. The modifier is back at
    // 1 while the voice's clip still has seconds to run.
    Steps(5);
    EXPECT_EQ(AudioManager::CurrentOverLay(), nullptr);
    EXPECT_FLOAT_EQ(AudioManager::Instance().Settings.OverlayVolumeModifier, 1.0f);
}

TEST_F(AudioManagerTest, PersistentSoundsKeepTheirSourceAcrossLoadsOnlyWhilePlayingThem) {
    AudioItem music = Item("music", {"Sounds/short.wav"}, SoundType::Music);
    music.DontDestroyOnLoad = true;
    Table({music, Item("sfx")});
    Engine::Scenes::SetBuildTable({"Game"});
    Engine::Scenes::Load(0);
    Steps(1);
    const AudioPlayHandle first = AudioManager::PlaySound("music");
    // A Ref is used since the object is destroyed further down, and the Ref then compares equal to
    // null where a plain pointer would dangle.
    Engine::Ref<AudioSourceComp> comp = first.Get();
    EXPECT_EQ(comp->Owner().GetScene(), Engine::Scenes::KeptAcrossLoads());
    Steps(6);
    // The music has ended after 0.75 s, so its source is reused. The new sound lacks
    // DontDestroyOnLoad, and the play has to move the object back to the active scene, or it would
    // outlive the next load.
    ASSERT_EQ(comp, AudioManager::PlaySound("sfx").Get());
    EXPECT_EQ(comp->Owner().GetScene(), Engine::Scenes::Active());
    Engine::Scenes::Load(0);
    Steps(1);
    EXPECT_EQ(comp, nullptr) << "went with the scene";
}

TEST_F(AudioManagerTest, IdsOutsideTheTableAndClipsThatDoNotLoadGiveNothing) {
    Table({Item("ok", {"Sounds/short.wav"}), Item("broken", {"Sounds/missing.wav"}), Item("empty", {})});
    // Three items give the ids 0 to 2, so -1 and 3 lie just outside on either side.
    EXPECT_FALSE(AudioManager::PlaySoundById(-1));
    EXPECT_FALSE(AudioManager::PlaySoundById(3));
    // The cast and the std::optional below select the overloads that take a parent and a volume,
    // so each form's own range check is reached.
    EXPECT_FALSE(AudioManager::PlaySoundById(3, static_cast<Engine::Transform*>(nullptr)));
    EXPECT_FALSE(AudioManager::PlaySoundById(7, std::optional<float>(0.5f)));
    EXPECT_TRUE(AudioManager::PlaySoundById(0));

    EXPECT_FLOAT_EQ(AudioManager::GetAudioItemLength("ok"), 0.5f);
    EXPECT_FLOAT_EQ(AudioManager::GetAudioItemLength("broken"), -1.0f);
    EXPECT_FLOAT_EQ(AudioManager::GetAudioItemLength("empty"), -1.0f);
    EXPECT_FLOAT_EQ(AudioManager::GetAudioItemLength("unknown"), -1.0f);
    EXPECT_FALSE(AudioManager::GetAudioItemIs3D("unknown"));

    // A clip that does not load leaves the source silent and free.
    const AudioPlayHandle broken = AudioManager::PlaySound("broken");
    // A known item with a missing clip still returns a handle, unlike an unknown name, so callers
    // have to ask IsPlaying() to learn whether there is sound.
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken.IsPlaying());
    EXPECT_FALSE(AudioManager::PlaySound("unknown"));
    EXPECT_FALSE(AudioManager::PlayOverlay("unknown", 0.3f));
    EXPECT_FALSE(AudioManager::PlayButtonSound());
}

TEST_F(AudioManagerTest, ThePlayPlacesTheSource) {
    AudioItem item = Item("thud");
    item.Pitch = 1.25f;
    Table({item});
    Engine::SceneObject* owner = Engine::SceneObject::Create("owner");
    // Giving a position makes the play fully 3D, although the item itself does not ask for it.
    const AudioPlayHandle under =
        AudioManager::PlaySound("thud", Engine::Vector3{1, 2, 3}, &owner->GetTransform());
    EXPECT_EQ(under->GetTransform().Parent(), &owner->GetTransform());
    EXPECT_FLOAT_EQ(under->panLevel(), 1.0f);
    EXPECT_FLOAT_EQ(under->pitch(), 1.25f);
    EXPECT_FLOAT_EQ(Engine(under).maxDistance, 50.0f);
    const AudioPlayHandle loose = AudioManager::PlaySound(2.0f, "thud");
    EXPECT_EQ(loose->GetTransform().Parent(), nullptr);
    EXPECT_FLOAT_EQ(loose->panLevel(), 0.0f);
    // The pitch argument shifts the item's pitch by its distance from 1 and does not multiply it:
    // 1.25 + (2.0 - 1.0) = 2.25, not 2.5.
    EXPECT_FLOAT_EQ(loose->pitch(), 2.25f);
}

} // namespace
} // namespace AudioTests
