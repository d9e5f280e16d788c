/*
 * Checks that recorded input keeps its content through text, through a file and through the input
 * system itself. The text tests build a recording by hand, write it, read it back and compare
 * exact values; damaged or oversized text must be refused with a telling error. The input test
 * goes the other way round: events are queued, a new frame is started, the frame is captured, and
 * the captures are then queued into a second host, where the same state must appear. A last test
 * runs seed texts and mutations of them through the same read and write pair.
 */
#include "app/Recording.h"

#include "Engine/input/Input.h"
#include "Engine/loop/Host.h"
#include "support/FuzzCorpus.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <limits>

namespace {

using Engine::Input;
using Engine::Key;
using Engine::TouchPhase;
using Quabb::Recording;

// The input lives in a host: each test, and each fresh start within one, makes its own.
class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override { host = std::make_unique<Engine::Host>(); }
    void FreshInput() {
        // The old host goes first: assigning the result of make_unique directly would build the
        // second host while the first still exists, and the tests reach the input through static
        // calls that name no host.
        host.reset();
        host = std::make_unique<Engine::Host>();
    }
    std::unique_ptr<Engine::Host> host;
};

// Builds three frames whose values are hard to keep in text: the largest 32-bit seed, fractions
// such as 0.1f and 1/3 that binary floats only approximate, a tiny negative coordinate, and
// 767.99994f, the last float below 768. A writer that rounds to a few digits would lose some of
// them.
Recording Sample() {
    Recording recording;
    recording.seed = 4294967295u;
    recording.map = 12;
    recording.frames.push_back({1.0f / 64.0f, {0.0f, 0.0f}, false, 0, 0, 0});
    recording.touches.push_back({0, TouchPhase::Pressed, {593.25f, 100.125f}});
    recording.touches.push_back({3, TouchPhase::Moving, {-1.0e-7f, 767.99994f}});
    // The last two numbers are the index of the frame's first touch in the shared list and its
    // touch count. Here 0 and 2 take the two touches pushed above; the next frame's 2 and 1 take
    // the third. Touches must therefore be pushed in frame order. Key bits 1 and 22 are set, and
    // 22 is the neighbour of the k23 that the damaged texts expect to be refused.
    recording.frames.push_back({0.1f, {683.3333f, 1.0f / 3.0f}, true, (1u << 1) | (1u << 22), 0, 2});
    recording.touches.push_back({0, TouchPhase::Cancelled, {1.0f, 2.0f}});
    recording.frames.push_back({0.0f, {1.0f, 2.0f}, false, 0, 2, 1});
    return recording;
}

// Floats are compared with EXPECT_EQ, so there is no tolerance. Touches are compared through
// TouchesOf, by what each frame owns and not by where it starts in the list. The size assertions
// keep the loops from indexing past the shorter side; a failed one leaves this helper, but the
// calling test carries on.
void ExpectSame(const Recording& a, const Recording& b) {
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.map, b.map);
    EXPECT_EQ(a.endless, b.endless);
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
        const Quabb::RecordedFrame& x = a.frames[i];
        const Quabb::RecordedFrame& y = b.frames[i];
        EXPECT_EQ(x.delta, y.delta) << "frame " << i;
        EXPECT_EQ(x.pointer.x, y.pointer.x) << "frame " << i;
        EXPECT_EQ(x.pointer.y, y.pointer.y) << "frame " << i;
        EXPECT_EQ(x.pointerDown, y.pointerDown) << "frame " << i;
        EXPECT_EQ(x.keys, y.keys) << "frame " << i;
        const auto tx = a.TouchesOf(x);
        const auto ty = b.TouchesOf(y);
        ASSERT_EQ(tx.size(), ty.size()) << "frame " << i;
        for (std::size_t t = 0; t < tx.size(); ++t) {
            EXPECT_EQ(tx[t].fingerId, ty[t].fingerId);
            EXPECT_EQ(tx[t].phase, ty[t].phase);
            EXPECT_EQ(tx[t].position.x, ty[t].position.x);
            EXPECT_EQ(tx[t].position.y, ty[t].position.y);
        }
    }
}

TEST_F(RecordingTest, TextComesBackBitForBit) {
    const Recording sample = Sample();
    Recording read;
    std::string error;
    ASSERT_TRUE(Recording::Read(sample.Write(), read, error)) << error;
    ExpectSame(sample, read);
    EXPECT_EQ(read.Write(), sample.Write());

    // The same output is used again while it still holds the sample's three frames, so the empty
    // frame list also shows that a successful read replaces the old content.
    Recording endless;
    endless.endless = true;
    ASSERT_TRUE(Recording::Read(endless.Write(), read, error)) << error;
    EXPECT_TRUE(read.endless);
    EXPECT_TRUE(read.frames.empty());
}

TEST_F(RecordingTest, FileRoundTripAndMissingFile) {
    TestSupport::TempFolder folder;
    std::string error;
    ASSERT_TRUE(Quabb::SaveRecording(folder / "run.txt", Sample(), error)) << error;
    Recording read;
    ASSERT_TRUE(Quabb::LoadRecording(folder / "run.txt", read, error)) << error;
    ExpectSame(Sample(), read);
    EXPECT_FALSE(Quabb::LoadRecording(folder / "none.txt", read, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST_F(RecordingTest, DamagedTextIsRefusedWithItsLineAndLeavesTheOutputAlone) {
    const std::string head = "quabb-recording 1\nseed 7\nstart map 3\n";
    struct Case {
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"", "ends before its start line"},
        {"quabb-recording 2\n", "line 1: not a recording"},
        {"quabb-recording 1\nseed -1\n", "line 2"},
        {"quabb-recording 1\nseed 4294967296\n", "line 2"},
        {"quabb-recording 1\nseed 7\nstart level 3\n", "line 3"},
        {"quabb-recording 1\nseed 7\nstart map x\n", "line 3: the map"},
        {head + "f 0.015625 0 0", "line 4: the last line has no line end"},
        {head + "f 0.015625 0\n", "line 4"},
        {head + "f nan 0 0\n", "line 4: the step"},
        {head + "f 2 0 0\n", "line 4: the step"},
        {head + "f -0.1 0 0\n", "line 4: the step"},
        {head + "f 0.01 inf 0\n", "line 4: the pointer"},
        {head + "f 0.01 1e30 0\n", "line 4: the pointer"},
        {head + "f 0.01 0 0 k23\n", "line 4: a key"},
        {head + "f 0.01 0 0 k-1\n", "line 4: a key"},
        {head + "f 0.01 0 0 t0:X:1:2\n", "line 4: a touch"},
        {head + "f 0.01 0 0 t64:P:1:2\n", "line 4: a touch"},
        {head + "f 0.01 0 0 t0:P:1\n", "line 4: a touch"},
        {head + "f 0.01 0 0 t0:P:1:2:3\n", "line 4: a touch"},
        {head + "f 0.01 0 0 t0:P:1:nan\n", "line 4: a touch"},
        {head + "f 0.01 0 0  d\n", "line 4: unknown word"},
        {head + "f 0.01 0 0 z\n", "line 4: unknown word"},
        {head + "f 0.01 0 0\nf 0.01 0 0 d x\n", "line 5: unknown word"},
    };
    std::string manyTouches = head + "f 0.01 0 0";
    // Gives one frame 17 touches with the ids 0 to 16, so no id repeats and the expected complaint
    // is about their number.
    for (int i = 0; i < 17; ++i)
        manyTouches += " t" + std::to_string(i) + ":P:1:2";
    for (const Case& each : cases) {
        // The output starts out filled, not empty: a reader that stored the seed or some frames
        // before it met the bad line would show up in the comparison below.
        Recording out = Sample();
        std::string error;
        EXPECT_FALSE(Recording::Read(each.text, out, error)) << each.text;
        EXPECT_NE(error.find(each.reason), std::string::npos) << each.text << " -> " << error;
        ExpectSame(out, Sample());
    }
    Recording out;
    std::string error;
    EXPECT_FALSE(Recording::Read(manyTouches + "\n", out, error));
    EXPECT_NE(error.find("too many touches"), std::string::npos) << error;
}

TEST_F(RecordingTest, OversizedTextIsRefusedBeforeReading) {
    // One byte over the limit. The text is also malformed, so getting the size message shows that
    // the length is checked before the content.
    const std::string text(Recording::kMaxBytes + 1, 'f');
    Recording out;
    std::string error;
    EXPECT_FALSE(Recording::Read(text, out, error));
    EXPECT_NE(error.find("at most 64 MiB"), std::string::npos);
}

// What a frame captured from the input gives, queued again into a fresh input, is the same
// frame: keys, the pointer press and every finger that changed (held ones come back by themselves).
TEST_F(RecordingTest, ACapturedFrameQueuedAgainGivesTheSameInput) {
    // Four frames of a player: two fingers down with a key, a drag, both lifted, nothing.
    const std::function<void()> queues[] = {
        [] {
            Input::SetPointerPosition({10.0f, 20.0f});
            Input::QueuePointerDown();
            Input::QueueKeyDown(Key::Digit3);
            Input::QueueTouch(0, TouchPhase::Pressed, {10.0f, 20.0f});
            Input::QueueTouch(1, TouchPhase::Pressed, {300.0f, 40.0f});
        },
        [] {
            // Finger 1 is still down but has no event here, which makes this the frame that shows
            // whether a held finger is left out of the recording.
            Input::QueueTouch(0, TouchPhase::Moving, {15.0f, 25.0f});
        },
        [] {
            Input::QueueTouch(0, TouchPhase::Released, {15.0f, 25.0f});
            Input::QueueTouch(1, TouchPhase::Cancelled, {300.0f, 40.0f});
            Input::QueueKeyDown(Key::Escape);
        },
        [] {},
    };
    struct Seen {
        bool down;
        bool digit3;
        bool escape;
        std::vector<Engine::Touch> touches;
    };
    auto seen = [] {
        // Copies the state out, because the next NewFrame replaces what the input reports.
        Seen s{
            Input::PointerWentDown(), Input::KeyWentDown(Key::Digit3), Input::KeyWentDown(Key::Escape), {}};
        for (int i = 0; i < Input::TouchCount(); ++i)
            s.touches.push_back(Input::GetTouch(i));
        return s;
    };
    Recording recording;
    std::vector<Seen> live;
    for (const auto& queue : queues) {
        // Taken before the queue runs: the first one moves the pointer to (10, 20), and a later
        // reading would hand CaptureFrame the new position as the old one.
        const Engine::Vector2 before = Input::PointerPosition();
        queue();
        // Queued events become the frame's state here, so the capture and the copy for comparison
        // must both come after it.
        Input::NewFrame();
        recording.CaptureFrame(1.0f / 64.0f, before);
        live.push_back(seen());
    }
    // Stops the test before frames[1] and the four replayed frames are indexed.
    ASSERT_EQ(recording.frames.size(), 4u);
    EXPECT_EQ(recording.TouchesOf(recording.frames[1]).size(), 1u) << "the held finger is not kept";

    FreshInput();
    // Frames must be replayed in order from the first, since a held finger and a touch's delta
    // depend on the frames before: finger 0 goes from x 10 to 15 in the second one.
    for (std::size_t i = 0; i < 4; ++i) {
        recording.QueueFrame(i);
        Input::NewFrame();
        const Seen replayed = seen();
        EXPECT_EQ(replayed.down, live[i].down) << "frame " << i;
        EXPECT_EQ(replayed.digit3, live[i].digit3) << "frame " << i;
        EXPECT_EQ(replayed.escape, live[i].escape) << "frame " << i;
        ASSERT_EQ(replayed.touches.size(), live[i].touches.size()) << "frame " << i;
        for (std::size_t t = 0; t < replayed.touches.size(); ++t) {
            EXPECT_EQ(replayed.touches[t].fingerId, live[i].touches[t].fingerId);
            EXPECT_EQ(replayed.touches[t].phase, live[i].touches[t].phase);
            EXPECT_EQ(replayed.touches[t].position.x, live[i].touches[t].position.x);
            EXPECT_EQ(replayed.touches[t].deltaPosition.x, live[i].touches[t].deltaPosition.x);
        }
    }
    // The pointer was placed once, in the first frame. Finger 0 moving to 15 must not have taken
    // it along.
    EXPECT_EQ(Input::PointerPosition().x, 10.0f);
}

} // namespace

namespace {

// The fuzz target's seeds and their mutations: each is read or refused, and what is read
// writes back to the same text.
TEST(RecordingCorpusTest, SeedsAndMutationsAreReadOrRefusedCleanly) {
    int read = 0;
    TestSupport::ReplayWithMutations(
        TestSupport::FuzzCorpusSeeds("recording"),
        [&](const std::uint8_t* data, std::size_t size) {
            Quabb::Recording recording;
            std::string error;
            if (!Quabb::Recording::Read(std::string_view(reinterpret_cast<const char*>(data), size),
                                        recording, error)) {
                // A refusal without a reason counts as a failure too.
                EXPECT_FALSE(error.empty());
                return;
            }
            ++read;
            Quabb::Recording again;
            // The assertion leaves just this callback, so the remaining inputs still run.
            ASSERT_TRUE(Quabb::Recording::Read(recording.Write(), again, error)) << error;
            // Compares two writings with each other; the input bytes themselves are not compared.
            EXPECT_EQ(again.Write(), recording.Write());
        },
        "f dtk:PMRC0.1 \n-e", 300, 11u);
    // Without this count the test would also pass if Read refused everything, as the round trip
    // would then never be tried.
    EXPECT_GE(read, 3) << "the seeds themselves must read";
}

} // namespace
