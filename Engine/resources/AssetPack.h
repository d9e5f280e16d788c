#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

// A read-only archive of named assets: the content bundle shipped in the streaming-assets
// folder (layout in docs/bundle-format.md). The whole file is held in memory once opened;
// every offset, length and name of the table is checked against the file before anything is
// handed out, so a damaged or hostile file gives an error, never a read outside it.
class AssetPack {
public:
    struct Entry {
        std::string name;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };

    static constexpr char Magic[8] = {'Q', 'B', 'U', 'N', 'D', 'L', 'E', '\0'};
    static constexpr std::uint32_t FormatVersion = 1;
    static constexpr std::uint32_t NoMainAsset = 0xFFFFFFFFu;
    static constexpr std::size_t HeaderSize = 24;
    static constexpr std::size_t MaxNameLength = 1024;
    static constexpr std::uint32_t MaxEntries = 65536;
    // Larger files are refused before they are read.
    static constexpr std::uint64_t MaxFileSize = 1ull << 30;

    // None with `error` set when the file is missing, unreadable or not a valid pack.
    static std::shared_ptr<AssetPack> Open(const std::string& path, std::string& error);
    static std::shared_ptr<AssetPack> FromBytes(std::vector<std::uint8_t> bytes, std::string& error);

    // The bytes of the asset named `name`: empty for an unknown name (Contains tells it from
    // an empty asset).
    bool Contains(std::string_view name) const;
    std::span<const std::uint8_t> Find(std::string_view name) const;
    // The pack's main asset (the table of contents); empty when it has none.
    bool HasMainAsset() const { return mainIndex_ != NoMainAsset; }
    std::span<const std::uint8_t> MainAsset() const;
    const std::string& MainAssetName() const;
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    AssetPack() = default;
    std::span<const std::uint8_t> Bytes(const Entry& entry) const;

    std::vector<std::uint8_t> bytes_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> byName_;
    std::uint32_t mainIndex_ = NoMainAsset;
};

} // namespace Engine
