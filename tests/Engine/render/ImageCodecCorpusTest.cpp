// Damaged pictures at large: the game's own pictures, a JPEG, and bounded random mutations of
// them go through the same check as the fuzz target (refused with a reason or a picture within
// the size limit, never a crash, and under the sanitizers no read outside the bytes).
#include "ImageCodecFuzzBody.h"
#include "support/FuzzCorpus.h"
#include "support/PictureBytes.h"

#include <gtest/gtest.h>


TEST(ImageCodecCorpus, GeneratedPicturesAndTheirMutationsReplayCleanly) {
    // The pictures are drawn beside the resources, into the bundle's content folder.
    std::vector<std::vector<std::uint8_t>> seeds = TestSupport::GeneratedSeeds("../Bundle/Pictures", ".png", 3);
    ASSERT_EQ(seeds.size(), 3u) << "the generated pictures (target quabb_content)";
    // The game ships no JPEG; one drawn here stands for them.
    seeds.push_back(TestSupport::PatternJpeg(24, 16));
    const std::string_view structural("\x00\x01\x08\x10\x7F\x80\xC0\xD8\xFF", 9);
    TestSupport::ReplayWithMutations(seeds, &ImageCodecFuzz::Run, structural, 300, 34);
}
