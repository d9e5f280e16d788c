// The sound table as shipped: its text form, every named sound present with a clip that
// decodes and sounds, loops that join, and the generated handles.

#include "AudioTestSupport.h"

#include "Engine/audio/SoundStream.h"
#include "Engine/core/Log.h"
#include "ExternalShared/media/audio/AudioManagerGenerated.h"
#include "ExternalShared/media/audio/SoundTable.h"

#include <cmath>
#include <vector>

namespace AudioTests {
namespace {

// Checks the sound table twice: as text given to the parser, and as the shipped resources that the
// manager loads. The parser tests compare the items kept and the exact error messages, where a
// faulty line is dropped whole and the lines around it survive. The shipped tests install no table
// of their own, so AudioManager::Instance() supplies the real one, and every clip is decoded and
// measured. A change to the table, its clips or the generated names can therefore fail here
// without any code having changed.
TEST(SoundTableTextTest, ReadsItemsAndReportsFaultyLinesByNumber) {
    const char* text =
        "# a comment\n"
        "name=a type=Music volume=0.5 loop=1 clips=x.wav;y.wav mode=Reverse\n"
        "\n"
        "name=b volume=loud\n"
        "name=c type=Sfx\n"
        "name=d colour=red\n"
        "volume=1\n"
        "name=e is3d=2\n"
        "justaword\n"
        "name=f minDistance=2 maxDistance=9 priority=3 pitch=1.5 clips=z.wav # trailing comment\n";
    std::vector<std::string> errors;
    const std::vector<AudioItem> items = ParseSoundTable(text, &errors);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Name, "a");
    EXPECT_EQ(items[0].Type, SoundType::Music);
    EXPECT_TRUE(items[0].Loop);
    // The text has no key for this in the line: two clips separated by a semicolon make the item a
    // collection.
    EXPECT_TRUE(items[0].IsCollection);
    EXPECT_EQ(items[0].Mode, PlayMode::Reverse);
    EXPECT_EQ(items[0].AudioClips.Length(), 2);
    // Giving the distances in the text sets this flag as well.
    EXPECT_TRUE(items[1].Is3DDistanceOverridden);
    EXPECT_FLOAT_EQ(items[1].MaxVolumeDistance, 9.0f);
    EXPECT_EQ(items[1].Priority, 3);
    const std::vector<std::string> expected = {
        "line 4: 'volume' needs a number, not 'loud'",
        "line 5: unknown type 'Sfx'",
        "line 6: unknown key 'colour'",
        "line 7: an item without a name",
        "line 8: 'is3d' needs 0 or 1, not '2'",
        "line 9: 'justaword' is not key=value",
    };
    EXPECT_EQ(errors, expected);
}

// Values that would play wrongly or not at all are refused like every other fault of a line;
// the line before and after each is still read.
TEST(SoundTableTextTest, RefusesValuesOutsideTheirRanges) {
    struct Case {
        const char* line;
        const char* fault;
    };
    // Some faults depend on two values. A random pitch equal to the pitch is refused because the
    // lowest result would be 0.5 - 0.5 = 0. A minimum distance without a maximum is compared with
    // the default maximum. A clip list of bare semicolons holds only empty parts and counts as no
    // clips.
    const Case cases[] = {
        {"name=p pitch=0 clips=x.wav", "'pitch' must be above 0, not '0'"},
        {"name=p pitch=-2 clips=x.wav", "'pitch' must be above 0, not '-2'"},
        {"name=p volume=-3 clips=x.wav", "'volume' must be 0 to 1, not '-3'"},
        {"name=p volume=1e30 clips=x.wav", "'volume' must be 0 to 1, not '1e30'"},
        {"name=p randomVolume=2 clips=x.wav", "'randomVolume' must be 0 to 1, not '2'"},
        {"name=p randomPitch=-0.1 clips=x.wav", "'randomPitch' must be 0 or more, not '-0.1'"},
        {"name=p randomPitch=50 clips=x.wav", "'randomPitch' must be below 'pitch'"},
        {"name=p pitch=0.5 randomPitch=0.5 clips=x.wav", "'randomPitch' must be below 'pitch'"},
        {"name=p pan=7 clips=x.wav", "'pan' must be -1 to 1, not '7'"},
        {"name=p pan=-1.5 clips=x.wav", "'pan' must be -1 to 1, not '-1.5'"},
        {"name=p minDistance=-1 maxDistance=3 clips=x.wav", "'minDistance' must be 0 or more, not '-1'"},
        {"name=p minDistance=30 maxDistance=4 clips=x.wav", "'minDistance' must not be above 'maxDistance'"},
        {"name=p minDistance=4 clips=x.wav", "'minDistance' must not be above 'maxDistance'"},
        {"name=p volume=0.5", "an item without clips"},
        {"name=p clips=;;", "an item without clips"},
        {"name=first clips=y.wav", "the name 'first' is already used on line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text =
            std::string("name=first clips=a.wav\n") + c.line + "\nname=last clips=b.wav\n";
        std::vector<std::string> errors;
        const std::vector<AudioItem> items = ParseSoundTable(text, &errors);
        // This has to be an ASSERT because the lines below index both items.
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].Name, "first");
        EXPECT_EQ(items[0].AudioClips.bundleObjects[0].Path, "a.wav") << "the first of a repeated name stays";
        EXPECT_EQ(items[1].Name, "last");
        EXPECT_EQ(errors, std::vector<std::string>{std::string("line 2: ") + c.fault});
    }
    // The edges of each range are values of the table.
    std::vector<std::string> errors;
    // Most limits belong to the range, such as volume 0 and 1 or equal distances. Pitch is open at
    // 0 and the random pitch is open at the pitch, so those use values just inside: 0.01, and 2.9
    // below 3.
    const std::vector<AudioItem> items = ParseSoundTable(
        "name=e volume=0 randomVolume=1 pitch=0.01 randomPitch=0 pan=-1 minDistance=0 maxDistance=0 clips=x\n"
        "name=f volume=1 pan=1 pitch=3 randomPitch=2.9 minDistance=5 maxDistance=5 clips=y\n",
        &errors);
    EXPECT_EQ(items.size(), 2u);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Every sample of a clip, a streamed one decoded through a stream of its own.
std::vector<float> AllSamples(const Engine::SoundClip& clip) {
    if (!clip.Streamed()) return clip.Samples();
    std::vector<float> samples;
    // A separate stream is opened so that reading here does not disturb the position of one that
    // is playing.
    const auto stream = clip.OpenStream();
    const auto channels = static_cast<std::size_t>(clip.Channels());
    // A stream that cannot be opened, or that breaks off, gives a short result and no error. The
    // caller finds out by comparing the sample count with frames times channels.
    for (std::size_t i = 0; stream && i < clip.Frames(); ++i) {
        const float* frame = stream->Frame(i);
        if (frame == nullptr) break;
        // Frame() points to one value per channel, so the result is interleaved in the same way as
        // the samples of an unstreamed clip.
        samples.insert(samples.end(), frame, frame + channels);
    }
    return samples;
}

// The base is FreshRuntimeTest and not AudioTest, which keeps the small test clips and the rate of
// 8 frames a second out of these tests.
class ShippedSoundsTest : public RuntimeTests::FreshRuntimeTest {
protected:
    void SetUp() override {
        FreshRuntimeTest::SetUp();
        host->Sound().SetOutputRate(44100);
    }
};

TEST_F(ShippedSoundsTest, EverySoundOfTheTableIsThereAndSoundsRight) {
    AudioManager& manager = AudioManager::Instance();
    // The manager is fetched first, so anything logged while its table and clips are set up is
    // already captured here.
    EXPECT_TRUE(Engine::Log::Captured().empty()) << Engine::Log::Captured().front().message;
    std::vector<std::string_view> names(AudioManagerGenerated::Names.begin(),
                                        AudioManagerGenerated::Names.end());
    // The generated list leaves these three interface sounds out, so they are added by hand. A
    // sound added to the table outside that list has to be named here too, or the count below no
    // longer matches.
    for (std::string_view ui : {"SFX/UI/Button", "SFX/UI/Buttons/Open", "SFX/UI/Buttons/Close"})
        names.push_back(ui);
    EXPECT_EQ(manager.AudioItems.size(), names.size());
    int music = 0;
    for (std::string_view name : names) {
        SCOPED_TRACE(std::string(name));
        const AudioItem* item = AudioManager::FindItem(name);
        ASSERT_NE(item, nullptr);
        const auto clip = item->AudioClips[0];
        ASSERT_NE(clip, nullptr) << "clip " << item->AudioClips.bundleObjects[0].Path;
        const std::vector<float> samples = AllSamples(*clip);
        // A clip that decodes only in part fails here, before the levels are computed from an
        // incomplete set of samples.
        ASSERT_EQ(samples.size(), clip->Frames() * static_cast<std::size_t>(clip->Channels()));
        double peak = 0, sum = 0;
        for (float s : samples) {
            peak = std::max(peak, static_cast<double>(std::abs(s)));
            sum += static_cast<double>(s) * s;
        }
        // This is the root of the mean square, a measure of the overall level. A single loud click
        // gives a high peak but a low value here, so the two checks complement each other.
        const double rms = std::sqrt(sum / static_cast<double>(samples.size()));
        EXPECT_LT(peak, 0.95) << "no clipping";
        EXPECT_GT(rms, 0.03) << "audible";
        // Looping follows from the name or the type: names with _loop or footstep, and all music,
        // must loop, and everything else must not.
        const bool looped = name.find("_loop") != std::string_view::npos ||
                            name.find("footstep") != std::string_view::npos || item->Type == SoundType::Music;
        EXPECT_EQ(item->Loop, looped);
        if (item->Type == SoundType::Music) {
            ++music;
            EXPECT_EQ(clip->Channels(), 2);
            EXPECT_GT(clip->Length(), 15.0f);
            EXPECT_TRUE(clip->Streamed()) << "music plays from its compressed bytes";
        } else {
            EXPECT_LE(clip->Length(), 2.0f) << "effects are short";
        }
        if (item->Loop) {
            // The step from the last frame back to the first is no larger than the loudest step inside.
            const std::vector<float>& s = samples;
            const std::size_t c = static_cast<std::size_t>(clip->Channels());
            double largest = 0;
            // Samples are interleaved, so stepping back by the channel count compares a value with
            // the previous one of the same channel. In stereo, s[4] is compared with s[2], both on
            // the left.
            for (std::size_t i = c; i < s.size(); ++i)
                largest = std::max(largest, static_cast<double>(std::abs(s[i] - s[i - c])));
            // Index size - c is the first channel of the last frame, the counterpart of s[0]. The
            // tiny margin absorbs rounding.
            EXPECT_LE(std::abs(s[0] - s[s.size() - c]), largest + 1e-6);
        }
    }
    EXPECT_EQ(music, 2);
}

TEST_F(ShippedSoundsTest, GeneratedHandlesPlayTheirSounds) {
    EXPECT_EQ(AudioManagerGenerated::Assets_SFX_button_wav.Name, "Assets/SFX/button.wav");
    // The identifier replaces slashes, dots and hyphens with underscores, while Name keeps the
    // exact table name. The hyphen in ha-ha would be lost if the name were rebuilt from the
    // identifier.
    EXPECT_EQ(AudioManagerGenerated::Assets_SFX_quabb_ha_ha_wav.Name, "Assets/SFX/quabb_ha-ha.wav");
    EXPECT_EQ(AudioManagerGenerated::Names.size(), 39u);
    // A generated handle plays itself by its stored name, so this also proves that the name is
    // found in the shipped table.
    const AudioPlayHandle music = AudioManagerGenerated::Assets_Music_main_menu_wav.Play();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(AudioManager::PlayButtonSound().IsPlaying());
    EXPECT_TRUE(AudioManager::PlaySound("SFX/UI/Buttons/Open").IsPlaying());
    EXPECT_FLOAT_EQ(AudioManager::GetAudioItemLength("Assets/SFX/button.wav"), 0.12f);
}

} // namespace
} // namespace AudioTests
