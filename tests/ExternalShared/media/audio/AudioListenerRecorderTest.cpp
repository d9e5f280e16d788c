// The WAV recorder: a recording read back, the header fields, clipping and failure to create.

#include "AudioTestSupport.h"
#include "support/TempFolder.h"

#include "Engine/audio/SoundListener.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/media/audio/AudioListenerRecorder.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace AudioTests {
namespace {

using TestSupport::ReadLe;

// Gives each test a listener and a recorder on one scene object, together with a scratch folder
// for the files written.
class AudioListenerRecorderTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // `emplace` makes a new folder for each test and returns it. Holding it in an optional
        // lets the tear-down end it at a chosen point, ahead of the base class.
        folder = scratch.emplace("quabb-rec").Path();
        ear = Engine::SceneObject::Create("ear");
        ear->AddComponent<Engine::SoundListener>();
        recorder = ear->AddComponent<AudioListenerRecorder>();
    }
    void TearDown() override {
        scratch.reset();
        AudioTest::TearDown();
    }
    // Binary mode keeps the bytes as written, without line-end conversion. A file that cannot be
    // opened gives an empty vector, which the size checks then catch.
    static std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::optional<TestSupport::TempFolder> scratch;
    std::filesystem::path folder;
    Engine::SceneObject* ear = nullptr;
    AudioListenerRecorder* recorder = nullptr;
};

TEST_F(AudioListenerRecorderTest, ARecordedMixReadsBackAsTheSameSamplesAtTheActualRate) {
    EXPECT_EQ(host->Sound().OutputRate(), 44100) << "the recorder sets its rate when made";
    host->Sound().SetOutputRate(22050); // as if the device had accepted only this rate
    // At 22050 samples a second this lasts 0.1 s, while the eight steps below last 0.125 s, so the
    // recording runs on past the end of the tone.
    std::vector<float> tone(2205);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(i % 50) / 50.0f - 0.5f;
    auto* source = Engine::SceneObject::Create("s")->AddComponent<Engine::SoundSource>();
    source->SetClip(Engine::SoundClip::FromSamples("tone", 1, 22050, tone));
    // Off-centre, so the two channels differ and swapping them in the file would be noticed.
    source->pan = 0.5f;
    source->Play();

    std::vector<float> heard;
    // The tap is added before recording starts and no step runs in between, so it collects the
    // same blocks the recorder receives.
    host->Sound().AddTap([&](std::span<const float> samples, int) {
        heard.insert(heard.end(), samples.begin(), samples.end());
    });
    const std::filesystem::path file = folder / "mix.wav";
    recorder->StartRecord(file.string());
    for (int i = 0; i < 8; ++i)
        host->Step(1.0f / 64.0f);
    // The file is read only after the stop, when its size fields have to match what was written.
    recorder->Stop();
    EXPECT_FALSE(recorder->recOutput());

    const std::vector<std::uint8_t> bytes = Bytes(file);
    std::string error;
    auto clip = Engine::SoundClip::DecodeWav(bytes, "mix", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Channels(), 2);
    const std::vector<float> written = clip->Samples();
    ASSERT_EQ(written.size(), heard.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        // Multiplying by 32768 recovers the stored integer from the decoded float. It is compared
        // with the converted tap sample, so the check is exact and needs no tolerance.
        ASSERT_EQ(static_cast<std::int16_t>(std::lround(written[i] * 32768.0f)),
                  AudioListenerRecorder::ToPcm16(heard[i]))
            << i;
    }
    // The size at offset 4 leaves out the first 8 bytes of the file; the one at offset 40 counts
    // only the samples after the 44 byte header.
    EXPECT_EQ(ReadLe(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(ReadLe(bytes, 40, 4), bytes.size() - 44);
}

TEST_F(AudioListenerRecorderTest, HeaderFields) {
    const std::filesystem::path empty = folder / "empty.wav";
    // No step runs between start and stop, so the file holds the header alone.
    recorder->StartRecord(empty.string());
    recorder->Stop();
    std::vector<std::uint8_t> bytes = Bytes(empty);
    ASSERT_EQ(bytes.size(), 44u);
    struct Field {
        std::size_t at;
        int width;
        std::uint32_t value;
    };
    // Each entry is offset, width in bytes and value. With no samples the size at offset 4 is 44 -
    // 8 = 36. The byte rate is 44100 frames x 2 channels x 2 bytes = 176400, and one frame takes 4
    // bytes.
    const Field fields[] = {
        {4, 4, 36},      {16, 4, 16}, {20, 2, 1},  {22, 2, 2}, {24, 4, 44100},
        {28, 4, 176400}, {32, 2, 4},  {34, 2, 16}, {40, 4, 0},
    };
    for (const Field& f : fields)
        EXPECT_EQ(ReadLe(bytes, f.at, f.width), f.value) << "offset " << f.at;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");

    recorder->Stop(); // a second stop does nothing
    EXPECT_EQ(Bytes(empty).size(), 44u);
}

TEST_F(AudioListenerRecorderTest, SamplesBeyondFullScaleAreClipped) {
    struct Case {
        float in;
        std::int16_t out;
    };
    // Values are limited to the range -1 to 1, scaled by 32767 and cut toward zero: 0.5 gives
    // 16383.5 and so 16383, and 0.99999 gives 32766. The lowest result is -32767, not -32768.
    const Case cases[] = {{0.0f, 0},     {0.5f, 16383},   {-0.5f, -16383}, {1.0f, 32767},
                          {3.0f, 32767}, {-1.0f, -32767}, {-7.0f, -32767}, {0.99999f, 32766}};
    for (const Case& c : cases)
        EXPECT_EQ(AudioListenerRecorder::ToPcm16(c.in), c.out) << c.in;

    const std::filesystem::path file = folder / "loud.wav";
    recorder->StartRecord(file.string());
    const std::vector<float> block = {2.0f, -2.0f};
    // Hands over one stereo frame directly, without the mixer: two samples of two bytes after the
    // 44 byte header make 48.
    recorder->OnMixedOutput(block, 2);
    recorder->Stop();
    const std::vector<std::uint8_t> bytes = Bytes(file);
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(ReadLe(bytes, 44, 2), 32767u);
    // The bytes are read back unsigned, so -32767 has to be compared as its 16 bit pattern, 32769.
    EXPECT_EQ(ReadLe(bytes, 46, 2), static_cast<std::uint16_t>(-32767));
}

TEST_F(AudioListenerRecorderTest, AFileThatCannotBeMadeStartsNoRecording) {
    // The folder "missing" is never created, so opening a file inside it fails.
    EXPECT_THROW(recorder->StartRecord((folder / "missing" / "x.wav").string()), std::system_error);
    EXPECT_FALSE(recorder->recOutput());
    // Mixing and stopping after the failed start must both pass quietly with no recording open.
    Steps(1);
    recorder->Stop();
}

} // namespace
} // namespace AudioTests
