#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace Engine {

// Text values by key in one JSON file, loaded on first use and written crash-safe after each
// change. The file follows the persistent data path: when that moves (a test points it at a
// fresh folder) the values are read again from the new place.
class StoredStrings {
public:
    StoredStrings(std::string fileName, mode_t mode) : fileName_(std::move(fileName)), mode_(mode) {}

    std::optional<std::string> Get(std::string_view key);
    // False when the file could not be written (the value is kept in memory all the same).
    bool Set(std::string_view key, std::string_view value);
    bool Delete(std::string_view key);
    bool Has(std::string_view key);
    bool DeleteAll();
    std::string FilePath() const;
    void Forget(); // drops what was loaded; the next use reads the file again

private:
    void Load();
    bool Write();

    std::string fileName_;
    mode_t mode_;
    std::string loadedFrom_;
    bool loaded_ = false;
    std::map<std::string, std::string, std::less<>> values_;
};

} // namespace Engine
