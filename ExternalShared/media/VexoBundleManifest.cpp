/*
 * Indexes the manifest's entries by GUID and then file id, and looks them up there. Find never
 * reads Entries, so FillDictionary has to run again after the list changes.
 */
#include "ExternalShared/media/VexoBundleManifest.h"

#include "Engine/core/Log.h"

namespace Vexo {

int VexoBundleManifest::FillDictionary() {
    EntriesDictionary.clear();
    int repeats = 0;
    for (const auto& entry : Entries) {
        if (!entry) continue;
        FileMap& files = EntriesDictionary[entry->GUID];
        // emplace leaves an existing entry alone: (a, 1), (a, 2), (a, 1) gives two files under a
        // and one repeat.
        if (!files.emplace(entry->FileID, entry).second) {
            ++repeats;
            Engine::Log::Warning("Bundle manifest repeats " + entry->GUID + " fileid: " +
                                 std::to_string(entry->FileID) + "; the first entry is kept");
        }
    }
    return repeats;
}

std::shared_ptr<VexoBundleManifestEntry> VexoBundleManifest::Find(const std::string& guid, int fileID) const {
    const auto files = EntriesDictionary.find(guid);
    if (files == EntriesDictionary.end()) return nullptr;
    const auto entry = files->second.find(fileID);
    return entry == files->second.end() ? nullptr : entry->second;
}

} // namespace Vexo
