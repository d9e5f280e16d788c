#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Reflect {
class ModuleBuilder;
}

// One hit made while offline: when it was made (UTC ticks of 100 ns since the year 1) and its
// complete URL.
struct AnalyticsEntry {
    std::int64_t RequestTime = 0;
    std::string URL;
};

// The offline queue of analytics hits, a stored object of StorageManager. It keeps at most
// MaxEntries hits: a long offline spell drops the oldest ones rather than grow the file
// without bound.
class AnalyticsHolder {
public:
    static constexpr std::size_t MaxEntries = 500;

    std::vector<AnalyticsEntry> Entries;

    void Add(AnalyticsEntry entry);
};

void RegisterAnalyticsTypes(Engine::Reflect::ModuleBuilder& module);
