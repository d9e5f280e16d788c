/*
 * Gives each bundle test a temporary streaming-assets folder and the means to fill it.
 * WriteBundle() builds a bundle from named sources into that folder, and Reference() makes the
 * matching object reference from the same source path. SetUp() clears the shared state first, so a
 * test does not see bundles or settings of the one before.
 */
#pragma once

#include "Engine/core/Log.h"
#include "Engine/platform/Paths.h"
#include "Engine/resources/AssetPackWriter.h"
#include "ExternalShared/media/AssetBundles.h"
#include "ExternalShared/media/BundleGuid.h"
#include "ExternalShared/media/VexoBundle.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "support/CapturedLog.h"
#include "support/TempFolder.h"
#include "tools/bundle/BundleBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MediaTests {

// The start of a PNG file: signature and header chunk, enough for the bundle builder.
inline std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
    // The 13 is the length of the chunk's content: 4 bytes of width, 4 of height and the 5 added
    // last. No checksum or picture data follows, so the result cannot be decoded.
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height}) {
        // Highest byte first, as PNG stores numbers: a width of 8 becomes 0, 0, 0, 8.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    for (std::uint8_t b : {8, 6, 0, 0, 0}) bytes.push_back(b);
    return bytes;
}

// A streaming-assets folder of its own, fresh bundle registry and cache, log captured.
class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ByteSerializer::ResetForTests();
        FrameworkStatics::ResetForTests();
        Engine::Paths::ResetForTests();
        // Has to follow the reset of the paths, which would drop the folder again.
        Engine::Paths::SetStreamingAssetsPath(folder.Path());
        TestSupport::CaptureLog();
    }
    void TearDown() override {
        Engine::Paths::ResetForTests();
        Engine::Log::ResetForTests();
        ByteSerializer::ResetForTests();
    }

    // Builds "internal_bundle" from the sources, as the build does.
    void WriteBundle(const std::vector<Tools::BundleBuilder::Source>& sources, const std::string& description = "") {
        Tools::BundleDescription parsed;
        std::string error;
        // A failed assertion leaves only this function; the calling test goes on without a bundle.
        ASSERT_TRUE(parsed.Parse(description, error)) << error;
        const std::vector<std::uint8_t> bytes = Tools::BundleBuilder(parsed).Build(sources, error);
        ASSERT_FALSE(bytes.empty()) << error;
        folder.Write("internal_bundle", bytes);
    }

    static Vexo::VexoBundleObject Reference(const std::string& sourcePath) {
        // The GUID is derived from the path, so it has to be spelled as it was for WriteBundle().
        return Vexo::VexoBundleObject(Vexo::BundleGuid::FromSourcePath(sourcePath));
    }

    TestSupport::TempFolder folder{"quabb-bundle"};
};

} // namespace MediaTests
