#pragma once

#include <string>
#include <vector>

namespace Engine::Backend {

class BackendService;

struct SeedResult {
    bool manifestStored = false;
    std::vector<int> maps;           // ids stored, in manifest order
    std::vector<std::string> errors; // one line per skipped file or entry
};

// Puts the game's own maps in place as game-wide values (domain "private"): every map the
// manifest lists, read from `mapsFolder` as "MapData_<id>.json" (or ".txt"), under "MapData_<id>", and the
// manifest under "MapManifest", both as their JSON text. A map whose file is missing or
// unreadable, or whose own id differs from its name, is skipped and left out of the stored
// manifest, so clients are never sent to a map that is not there; repeated ids are kept once.
// A manifest that cannot be read stores nothing. The manifest may also be wrapped as the
// default-manifest asset ({"a": {"a": [...]}}).
SeedResult SeedGameValues(BackendService& service, const std::string& mapsFolder,
                          const std::string& manifestPath);

inline constexpr int kMaxSeededMaps = 1000;

} // namespace Engine::Backend
