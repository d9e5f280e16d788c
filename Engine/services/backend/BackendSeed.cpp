/*
 * Reads the map manifest, stores each listed map that passes its checks through
 * BackendService::SetGameValue, and last stores a manifest reduced to those maps. A bad entry
 * costs only itself: it is reported in the result and the loop goes on. SetGameValue refuses while
 * the database is not open, so the service's Open has to come first.
 */
#include "Engine/services/backend/BackendSeed.h"

#include "Engine/core/Log.h"
#include "Engine/json/JsonValue.h"
#include "Engine/platform/SafeFile.h"
#include "Engine/services/backend/BackendService.h"

#include <set>

namespace Engine::Backend {

namespace {
constexpr const char* kDomain = "private";

// Returns a pointer into `manifest`, so the parsed document must outlive the list; null when
// neither form holds an array.
const JsonValue* MapList(const JsonValue& manifest) {
    const JsonValue* list = manifest.Find("a");
    if (list != nullptr && list->IsObject()) list = list->Find("a"); // the default-manifest asset
    return list != nullptr && list->IsArray() ? list : nullptr;
}
} // namespace

SeedResult SeedGameValues(BackendService& service, const std::string& mapsFolder,
                          const std::string& manifestPath) {
    SeedResult result;
    // Logs the line before moving it into the result, as the move leaves it unspecified.
    auto fail = [&result](std::string line) {
        Log::Error("Seed: " + line);
        result.errors.push_back(std::move(line));
    };
    const std::optional<std::string> manifestText = SafeFile::Read(manifestPath);
    if (!manifestText) {
        fail("the manifest " + manifestPath + " cannot be read");
        return result;
    }
    const std::optional<JsonValue> manifest = JsonValue::Parse(*manifestText);
    const JsonValue* list = manifest ? MapList(*manifest) : nullptr;
    if (list == nullptr) {
        fail("the manifest " + manifestPath + " has no map list");
        return result;
    }
    JsonValue kept = JsonValue::MakeArray();
    std::set<std::int64_t> seen;
    for (const JsonValue& entry : list->AsArray()) {
        // The id is bounded here, which keeps the later cast to int exact.
        const JsonValue* idValue = entry.Find("d");
        if (idValue == nullptr || !idValue->IsInteger() || idValue->AsInteger() < 0 ||
            idValue->AsInteger() > 1000000) {
            fail("a manifest entry has no valid map id");
            continue;
        }
        const std::int64_t id = idValue->AsInteger();
        // The id counts as seen before its file is checked, so a repeat of an entry that failed is
        // not tried again.
        if (!seen.insert(id).second) continue;
        // Counts maps stored, not entries read; what was stored up to here still goes into the
        // manifest.
        if (static_cast<int>(result.maps.size()) >= kMaxSeededMaps) {
            fail("more than " + std::to_string(kMaxSeededMaps) + " maps; the rest are left out");
            break;
        }
        const std::string name = "MapData_" + std::to_string(id);
        std::optional<std::string> mapText;
        // The first file that can be read wins; a ".json" with bad content does not fall back to
        // ".txt".
        for (const char* extension : {".json", ".txt"}) {
            mapText = SafeFile::Read(mapsFolder + "/" + name + extension);
            if (mapText) break;
        }
        if (!mapText) {
            fail("map " + std::to_string(id) + " has no file");
            continue;
        }
        const std::optional<JsonValue> map = JsonValue::Parse(*mapText);
        if (!map || !map->IsObject()) {
            fail("map " + std::to_string(id) + " is not a JSON object");
            continue;
        }
        // A missing "b" reads as -1, which no accepted id equals.
        if (map->Integer("b", -1) != id) {
            fail("map " + std::to_string(id) + " names another id inside");
            continue;
        }
        // The value is the file's text as one JSON string, not the parsed object.
        if (!service.SetGameValue(kDomain, name, JsonValue(*mapText))) {
            fail("map " + std::to_string(id) + " could not be stored");
            continue;
        }
        result.maps.push_back(static_cast<int>(id));
        kept.Push(entry);
    }
    // Stored after the maps, in the unwrapped form, with the kept entries copied unchanged.
    JsonValue stored = JsonValue::MakeObject();
    stored.Set("a", std::move(kept));
    result.manifestStored = service.SetGameValue(kDomain, "MapManifest", JsonValue(stored.Dump()));
    if (!result.manifestStored) fail("the manifest could not be stored");
    return result;
}

} // namespace Engine::Backend
