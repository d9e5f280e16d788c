// The runtime atlas's split packer against stb_rect_pack on the same 1,000 picture sizes:
// speed (one pack of all into a 2048 square) and density (the smallest square, in 8-pixel
// steps, that holds them all; counter "density" = picture area / square area). Both sides
// keep a 2-pixel gap: ours by its splits, stb's by packing each picture 2 pixels larger.
// Each side's sort by size is timed with its pack: the atlas sorts by area as it repacks, stb
// sorts inside its pack. Before timing, each side is checked to have placed every picture
// without overlap; after it, that the timed packs placed them all.

#include "ExternalShared/media/atlas/AtlasNode.h"
#include "ExternalShared/media/atlas/RuntimeAtlas.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

struct Size {
    int w, h;
};

struct Placed {
    int x, y, w, h;
};

// Interface pictures: mostly small icons and glyph-like pieces, some panels and bars.
std::vector<Size> PictureSizes() {
    std::vector<Size> sizes;
    std::uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int i = 0; i < 1000; ++i) {
        const int kind = next(10);
        if (kind < 6) {
            sizes.push_back({8 + next(40), 8 + next(40)});
        } else if (kind < 9) {
            sizes.push_back({32 + next(64), 16 + next(48)});
        } else {
            sizes.push_back({64 + next(128), 24 + next(96)});
        }
    }
    return sizes;
}

// Largest area first, as the atlas repacks; into `out`, so a timed sort allocates nothing.
void SortByArea(const std::vector<Size>& sizes, std::vector<Size>& out) {
    out.assign(sizes.begin(), sizes.end());
    std::stable_sort(out.begin(), out.end(), [](Size a, Size b) { return a.w * a.h > b.w * b.h; });
}

bool PackOurs(const std::vector<Size>& sizes, int side, std::vector<Placed>* placed) {
    auto& pool = Vexo::RuntimeAtlas::AtlasNodePool();
    Vexo::AtlasNode* root = pool.Get();
    root->SetRect(0.0f, 0.0f, static_cast<float>(side), static_cast<float>(side));
    bool all = true;
    for (const Size& s : sizes) {
        Vexo::AtlasNode* leaf = root->Insert(s.w, s.h);
        if (!leaf) {
            all = false;
            break;
        }
        if (placed)
            placed->push_back({static_cast<int>(leaf->m_XMin), static_cast<int>(leaf->m_YMin), s.w, s.h});
    }
    root->Release();
    return all;
}

bool PackStb(const std::vector<Size>& sizes, int side, std::vector<Placed>* placed,
             std::vector<stbrp_node>& nodes, std::vector<stbrp_rect>& rects) {
    stbrp_context context;
    nodes.resize(static_cast<std::size_t>(side));
    stbrp_init_target(&context, side, side, nodes.data(), side);
    rects.resize(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i)
        rects[i] = {static_cast<int>(i), sizes[i].w + 2, sizes[i].h + 2, 0, 0, 0};
    const bool all = stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
    if (placed)
        for (const stbrp_rect& r : rects)
            placed->push_back({r.x, r.y, r.w - 2, r.h - 2});
    return all;
}

// Every picture inside the square, none within 2 pixels of another.
void CheckLayout(const std::vector<Placed>& placed, std::size_t count, int side) {
    if (placed.size() != count) throw std::runtime_error("not every picture was placed");
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& a = placed[i];
        if (a.x < 0 || a.y < 0 || a.x + a.w > side || a.y + a.h > side) throw std::runtime_error("outside");
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& b = placed[j];
            if (!(a.x + a.w + 2 <= b.x || b.x + b.w + 2 <= a.x || a.y + a.h + 2 <= b.y ||
                  b.y + b.h + 2 <= a.y))
                throw std::runtime_error("overlap");
        }
    }
}

template <class Pack> double Density(const std::vector<Size>& sizes, Pack&& pack) {
    double area = 0.0;
    for (const Size& s : sizes)
        area += static_cast<double>(s.w) * s.h;
    for (int side = 256;; side += 8)
        if (pack(side)) return area / (static_cast<double>(side) * side);
}

constexpr int kSide = 2048;

// Argument 1: sorted by area, as the atlas repacks; 0: in request order, as requests arrive
// between repacks.
void BM_AtlasPackOurs1000(benchmark::State& state) {
    const bool sorted = state.range(0) != 0;
    const std::vector<Size> requests = PictureSizes();
    std::vector<Size> sizes = requests;
    if (sorted) SortByArea(requests, sizes);
    std::vector<Placed> placed;
    if (!PackOurs(sizes, kSide, &placed)) state.SkipWithError("did not fit");
    CheckLayout(placed, sizes.size(), kSide);
    bool all = true;
    for (auto _ : state) {
        if (sorted) SortByArea(requests, sizes);
        all = PackOurs(sizes, kSide, nullptr) && all;
        benchmark::DoNotOptimize(sizes.data());
    }
    if (!all) state.SkipWithError("a timed pack left pictures out");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sizes.size()));
    state.counters["density"] = Density(sizes, [&](int side) { return PackOurs(sizes, side, nullptr); });
    FrameworkStatics::ResetForTests(); // no host runs here: the atlas pool starts over
}
BENCHMARK(BM_AtlasPackOurs1000)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_AtlasPackStb1000(benchmark::State& state) {
    const std::vector<Size> sizes = PictureSizes();
    std::vector<stbrp_node> nodes;
    std::vector<stbrp_rect> rects;
    std::vector<Placed> placed;
    if (!PackStb(sizes, kSide, &placed, nodes, rects)) state.SkipWithError("did not fit");
    CheckLayout(placed, sizes.size(), kSide);
    bool all = true;
    for (auto _ : state) {
        all = PackStb(sizes, kSide, nullptr, nodes, rects) && all;
        benchmark::DoNotOptimize(rects.data());
    }
    if (!all) state.SkipWithError("a timed pack left pictures out");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sizes.size()));
    state.counters["density"] =
        Density(sizes, [&](int side) { return PackStb(sizes, side, nullptr, nodes, rects); });
}
BENCHMARK(BM_AtlasPackStb1000)->Unit(benchmark::kMicrosecond);

} // namespace
