// Damaged sounds at large: the game's own sounds and bounded random mutations of them go
// through the same check as the fuzz target (refused with a reason or a clip that plays, never
// a crash, and under the sanitizers no leak or read outside the bytes).
#include "SoundClipFuzzBody.h"
#include "support/FuzzCorpus.h"
#include "support/OggPages.h"

#include <gtest/gtest.h>

TEST(SoundClipCorpus, GeneratedSoundsAndTheirMutationsReplayCleanly) {
    std::vector<std::vector<std::uint8_t>> seeds = TestSupport::GeneratedSeeds("Sounds", ".wav", 3);
    ASSERT_EQ(seeds.size(), 3u) << "the generated sounds (target quabb_content)";
    const auto music = TestSupport::GeneratedSeeds("Sounds", ".ogg", 1);
    ASSERT_EQ(music.size(), 1u) << "the generated music (target quabb_content)";
    // Its first pages, closed as a stream: every part of a Vorbis file, small enough to mutate
    // many times.
    seeds.push_back(TestSupport::FirstOggPages(music[0], 5));
    const std::string_view structural("\x00\x01\x02\x04\x7F\x80\xFF", 7);
    TestSupport::ReplayWithMutations(seeds, &SoundClipFuzz::Run, structural, 300, 34);
}
