#pragma once

#include "ExternalShared/media/VexoBundleManifestEntry.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vexo {

// The bundle's table of contents: every asset by GUID and file id.
class VexoBundleManifest {
public:
    using FileMap = std::unordered_map<int, std::shared_ptr<VexoBundleManifestEntry>>;

    // Never holds null: the reader turns an empty block into a default entry.
    std::vector<std::shared_ptr<VexoBundleManifestEntry>> Entries;
    std::unordered_map<std::string, FileMap> EntriesDictionary;

    VexoBundleManifest() = default;

    // Builds EntriesDictionary from Entries in list order. A (GUID, file id) pair that occurs
    // again keeps the first entry and logs one warning per repeat; returns the repeat count.
    int FillDictionary();
    // None when either key is missing.
    std::shared_ptr<VexoBundleManifestEntry> Find(const std::string& guid, int fileID) const;
};

} // namespace Vexo
