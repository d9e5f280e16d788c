/*
 * Converts layer numbers and names into each other and into bit masks, including the mask of
 * layers that a given layer can hit. Name lookups and hit masks are computed on first request and
 * then served from caches held in FrameworkStatics.
 */
#include "ExternalShared/runtime/helpers/LayerHelper.h"

#include "Engine/objects/Layers.h"
#include "Engine/physics/PhysicsWorld2D.h"
#include "Engine/physics/PhysicsWorld3D.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <cstdint>

namespace {

struct Caches {
    std::unordered_map<int, std::string> intLayers;
    LayerHelper::NameCache stringLayers;
    std::unordered_map<int, int> hitMasks3D;
    std::unordered_map<int, int> hitMasks2D;
};

Caches& State() { return FrameworkStatics::StateOf<LayerHelper, Caches>(); }

} // namespace

int LayerHelper::GetMask(int layerIndex) {
    // A negative index yields no bits, so it adds nothing to a combined mask.
    if (layerIndex < 0) return 0;
    // Keeps the shift within 0 to 31, since shifting a 32-bit value further is undefined. Index 33
    // therefore wraps to bit 1 and gives 2.
    return static_cast<int>(std::uint32_t{1} << (layerIndex & 31));
}

int LayerHelper::GetMask(const std::vector<int>& layerIndexes) {
    int mask = 0;
    for (int index : layerIndexes)
        mask |= GetMask(index);
    return mask;
}

const std::string& LayerHelper::LayerToName(int id) {
    auto& cache = State().intLayers;
    auto found = cache.find(id);
    if (found == cache.end()) found = cache.emplace(id, Engine::Layers::LayerToName(id)).first;
    // The reference points into the cache; later insertions do not invalidate it, because
    // unordered_map keeps its elements in place.
    return found->second;
}

int LayerHelper::NameToLayer(std::string_view name) {
    auto& cache = State().stringLayers;
    auto found = cache.find(name);
    if (found == cache.end())
        found = cache.emplace(std::string(name), Engine::Layers::NameToLayer(name)).first;
    return found->second;
}

// These four expose the live caches, which hold just the entries requested so far.
const std::unordered_map<int, std::string>& LayerHelper::IntLayers() { return State().intLayers; }
const LayerHelper::NameCache& LayerHelper::StringLayers() { return State().stringLayers; }
const std::unordered_map<int, int>& LayerHelper::Get3DLayersCache() { return State().hitMasks3D; }
const std::unordered_map<int, int>& LayerHelper::Get2DLayersCache() { return State().hitMasks2D; }

namespace {

template <class AskIgnores> int HitMask(std::unordered_map<int, int>& cache, int layer, AskIgnores ignores) {
    auto found = cache.find(layer);
    // A cached mask is returned without asking the physics world again, so later changes to
    // ignored pairs do not reach it.
    if (found != cache.end()) return found->second;
    std::uint32_t mask = 0;
    for (int other = 0; other < 32; ++other) {
        // If all layers but 0 and 5 are ignored, the mask is 1 + 32 = 33.
        if (!ignores(layer, other)) mask |= std::uint32_t{1} << other;
    }
    // With no pair ignored all 32 bits are set, which reads as -1 once cast to int.
    return cache.emplace(layer, static_cast<int>(mask)).first->second;
}

} // namespace

int LayerHelper::Get3DLayerHitMask(int layer) {
    return HitMask(State().hitMasks3D, layer,
                   [](int a, int b) { return Engine::PhysicsWorld3D::IgnoresLayerPair(a, b); });
}

int LayerHelper::Get2DLayerHitMask(int layer) {
    return HitMask(State().hitMasks2D, layer,
                   [](int a, int b) { return Engine::PhysicsWorld2D::IgnoresLayerPair(a, b); });
}
