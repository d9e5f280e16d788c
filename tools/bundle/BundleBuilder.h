#pragma once

#include "ExternalShared/media/VexoBundleManifest.h"
#include "tools/bundle/BundleDescription.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Tools {

// Turns a content folder (pictures as PNG, sounds as WAV or OGG, any depth) and its
// description into the content bundle: an asset pack of every file under its path relative to
// the folder, plus the manifest as the pack's main asset.
class BundleBuilder {
public:
    static constexpr const char* ManifestName = "manifest";

    struct Source {
        std::string path; // relative to the content folder, with '/'
        std::vector<std::uint8_t> bytes;
    };

    explicit BundleBuilder(BundleDescription description) : description_(std::move(description)) {}

    // The files under `folder`, sorted by path, so the bundle does not depend on the order in
    // which the file system lists them. Files of other kinds are left out.
    static std::vector<Source> Collect(const std::filesystem::path& folder);

    // The manifest entry of one source; none with `error` for a file that is not a picture or
    // sound it can read.
    std::optional<Vexo::VexoBundleManifestEntry> EntryFor(const Source& source, std::string& error) const;
    // The whole bundle; empty with `error` on the first source it cannot take.
    std::vector<std::uint8_t> Build(const std::vector<Source>& sources, std::string& error) const;

    // Filled into every entry: SOURCE_DATE_EPOCH when set, so builds are reproducible, else 0.
    std::uint64_t timeCreated = 0;

private:
    BundleDescription description_;
};

// Width and height from a PNG's header; false for bytes that do not start a PNG.
bool PngSize(const std::vector<std::uint8_t>& bytes, int& width, int& height);

} // namespace Tools
