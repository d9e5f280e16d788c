#pragma once

#include <map>
#include <memory>

namespace Engine::Reflect {
class ModuleBuilder;
}

namespace Vexo {

// The versions of the content bundles a player's device holds, kept as a stored object of
// the local storage (written by the JSON mapper, in the file "VexoBundleData"). Main thread
// only.
class VexoBundleData {
public:
    // Bundle id -> version of the copy that is stored for offline play.
    std::map<int, int> OfflineBundleVersion;
    int CurrentGameVersion = 0;
    int CurrentBundleVersion = 0;

    // The stored object, loaded (or made new) on first use and held by the storage.
    static std::shared_ptr<VexoBundleData> Instance();
    // Writes the held object; false, with the reason in the log, when nothing was written.
    static bool Save();
};

void RegisterVexoBundleDataType(Engine::Reflect::ModuleBuilder& module);

} // namespace Vexo
