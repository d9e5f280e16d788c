#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Lays out an AssetPack: the assets in the order added, the main asset marked by name.
class AssetPackWriter {
public:
    // False (nothing added) for an empty, over-long or repeated name or an asset over the
    // pack's size limit.
    bool Add(std::string_view name, std::span<const std::uint8_t> bytes);
    // The asset that readers take as the table of contents; it must have been added.
    bool SetMainAsset(std::string_view name);
    // The whole pack; empty when the assets together exceed the pack's size limit.
    std::vector<std::uint8_t> Build() const;

private:
    struct Item {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Item> items_;
    std::uint32_t main_ = 0xFFFFFFFFu;
};

} // namespace Engine
