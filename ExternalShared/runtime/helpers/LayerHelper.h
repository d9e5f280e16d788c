#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Layer names, numbers and masks. Names, numbers and hit masks are looked up once per key
// and then served from caches that are never refreshed, so per-frame code may call them
// freely; a collision matrix changed after a layer's first query is not seen.
class LayerHelper {
public:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using NameCache = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

    // The bit of the layer (index AND 31); 0 for a negative index, so the -1 of an unknown
    // layer name adds no bit.
    static int GetMask(int layerIndex);
    // The OR of the entries' masks; 0 for none.
    static int GetMask(const std::vector<int>& layerIndexes);

    // The engine's name of the layer ("" when unnamed).
    static const std::string& LayerToName(int id);
    // The engine's number of the named layer, -1 when unknown.
    static int NameToLayer(std::string_view name);

    // The layers the physics lets collide with `layer` (the layer itself included).
    static int Get3DLayerHitMask(int layer);
    static int Get2DLayerHitMask(int layer);

    static const std::unordered_map<int, std::string>& IntLayers();
    static const NameCache& StringLayers();
    static const std::unordered_map<int, int>& Get3DLayersCache();
    static const std::unordered_map<int, int>& Get2DLayersCache();
};
