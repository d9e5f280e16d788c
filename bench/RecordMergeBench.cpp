// The merge of the cloud copy with the stored record after a login: two records of n completed
// maps each, half of them shared, must merge in time that grows with n, not with n squared.

#include "Scripts/data/QuabbData.h"
#include "Scripts/services/LoginFeatures.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace {

Quabb::QuabbData RecordOf(int first, int count) {
    Quabb::QuabbData record;
    std::vector<Quabb::QuabbLevel> levels;
    levels.reserve(static_cast<std::size_t>(count));
    for (int id = first; id < first + count; ++id)
        levels.push_back({id, id % 1000, 1 + id % 3});
    record.CompletedLevels = std::move(levels);
    return record;
}

void BM_MergeRecords(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Quabb::QuabbData cloud = RecordOf(0, n);
    const Quabb::QuabbData local = RecordOf(n / 2, n);
    const std::size_t expected = static_cast<std::size_t>(n + n / 2);
    for (auto _ : state) {
        const auto kept = Quabb::LoginFeatures::MergeRecords(cloud, local, "player");
        if (kept->CompletedLevels->size() != expected)
            throw std::logic_error("the merge lost or repeated maps");
        benchmark::DoNotOptimize(kept.get());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_MergeRecords)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

} // namespace
