// The sound table as shipped: its text form, every named sound present with a clip that
// decodes and sounds, loops that join, and the generated handles.

#include "AudioTestSupport.h"

#include "Engine/core/Log.h"
#include "ExternalShared/media/audio/AudioManagerGenerated.h"
#include "ExternalShared/media/audio/SoundTable.h"

#include <cmath>

namespace AudioTests {
namespace {

TEST(SoundTableTextTest, ReadsItemsAndReportsFaultyLinesByNumber) {
    const char* text = "# a comment\n"
                       "name=a type=Music volume=0.5 loop=1 clips=x.wav;y.wav mode=Reverse\n"
                       "\n"
                       "name=b volume=loud\n"
                       "name=c type=Sfx\n"
                       "name=d colour=red\n"
                       "volume=1\n"
                       "name=e is3d=2\n"
                       "justaword\n"
                       "name=f minDistance=2 maxDistance=9 priority=3 pitch=1.5 # trailing comment\n";
    std::vector<std::string> errors;
    const std::vector<AudioItem> items = ParseSoundTable(text, &errors);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Name, "a");
    EXPECT_EQ(items[0].Type, SoundType::Music);
    EXPECT_TRUE(items[0].Loop);
    EXPECT_TRUE(items[0].IsCollection);
    EXPECT_EQ(items[0].Mode, PlayMode::Reverse);
    EXPECT_EQ(items[0].AudioClips.Length(), 2);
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

class ShippedSoundsTest : public RuntimeTests::FreshRuntimeTest {
protected:
    void SetUp() override {
        FreshRuntimeTest::SetUp();
        host->Sound().SetOutputRate(44100);
    }
};

TEST_F(ShippedSoundsTest, EverySoundOfTheTableIsThereAndSoundsRight) {
    AudioManager& manager = AudioManager::Instance();
    EXPECT_TRUE(Engine::Log::Captured().empty()) << Engine::Log::Captured().front().message;
    std::vector<std::string_view> names(AudioManagerGenerated::Names.begin(),
                                        AudioManagerGenerated::Names.end());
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
        double peak = 0, sum = 0;
        for (float s : clip->Samples()) {
            peak = std::max(peak, static_cast<double>(std::abs(s)));
            sum += static_cast<double>(s) * s;
        }
        const double rms = std::sqrt(sum / static_cast<double>(clip->Samples().size()));
        EXPECT_LT(peak, 0.95) << "no clipping";
        EXPECT_GT(rms, 0.03) << "audible";
        const bool looped = name.find("_loop") != std::string_view::npos ||
                            name.find("footstep") != std::string_view::npos || item->Type == SoundType::Music;
        EXPECT_EQ(item->Loop, looped);
        if (item->Type == SoundType::Music) {
            ++music;
            EXPECT_EQ(clip->Channels(), 2);
            EXPECT_GT(clip->Length(), 15.0f);
        } else {
            EXPECT_LE(clip->Length(), 2.0f) << "effects are short";
        }
        if (item->Loop) {
            // The step from the last frame back to the first is no larger than the loudest step inside.
            const std::span<const float> s = clip->Samples();
            const std::size_t c = static_cast<std::size_t>(clip->Channels());
            double largest = 0;
            for (std::size_t i = c; i < s.size(); ++i)
                largest = std::max(largest, static_cast<double>(std::abs(s[i] - s[i - c])));
            EXPECT_LE(std::abs(s[0] - s[s.size() - c]), largest + 1e-6);
        }
    }
    EXPECT_EQ(music, 2);
}

TEST_F(ShippedSoundsTest, GeneratedHandlesPlayTheirSounds) {
    EXPECT_EQ(AudioManagerGenerated::Assets_SFX_button_wav.Name, "Assets/SFX/button.wav");
    EXPECT_EQ(AudioManagerGenerated::Assets_SFX_quabb_ha_ha_wav.Name, "Assets/SFX/quabb_ha-ha.wav");
    EXPECT_EQ(AudioManagerGenerated::Names.size(), 39u);
    const AudioPlayHandle music = AudioManagerGenerated::Assets_Music_main_menu_wav.Play();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(AudioManager::PlayButtonSound().IsPlaying());
    EXPECT_TRUE(AudioManager::PlaySound("SFX/UI/Buttons/Open").IsPlaying());
    EXPECT_FLOAT_EQ(AudioManager::GetAudioItemLength("Assets/SFX/button.wav"), 0.12f);
}

} // namespace
} // namespace AudioTests
