/*
 * Collects named assets and writes them as one pack in the layout AssetPack::FromBytes reads. Add
 * copies each asset in, SetMainAsset remembers one by its index, and Build writes header, table
 * and data in that order. Build changes nothing, so more assets can be added and the pack built
 * again.
 */
#include "Engine/resources/AssetPackWriter.h"

#include "Engine/resources/AssetPack.h"

#include <algorithm>

namespace Engine {

namespace {
// Low byte first, matching ReadU32 in the reader: 513 becomes 01 02 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
} // namespace

bool AssetPackWriter::Add(std::string_view name, std::span<const std::uint8_t> bytes) {
    // The same name rules as the reader's, so no accepted name makes the finished pack unreadable.
    // The length limit also fits the two bytes Build gives it.
    if (name.empty() || name.size() > AssetPack::MaxNameLength || name.find('\0') != std::string_view::npos) {
        return false;
    }
    if (bytes.size() > AssetPack::MaxFileSize || items_.size() >= AssetPack::MaxEntries) return false;
    if (std::any_of(items_.begin(), items_.end(), [&](const Item& item) { return item.name == name; })) return false;
    items_.push_back({std::string(name), {bytes.begin(), bytes.end()}});
    return true;
}

bool AssetPackWriter::SetMainAsset(std::string_view name) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].name == name) {
            // The index stays right because items are only ever appended. A later call replaces
            // the choice, and an unknown name keeps it.
            main_ = static_cast<std::uint32_t>(i);
            return true;
        }
    }
    return false;
}

std::vector<std::uint8_t> AssetPackWriter::Build() const {
    // Sizes come first because each row holds an offset that lies beyond the whole table. Names
    // "a" and "bc" with 5 and 7 bytes make a table of 11 + 12 = 23, so the data starts at 24 + 23
    // = 47, the second asset at 52, and the pack ends at 59.
    std::uint64_t tableSize = 0;
    std::uint64_t dataSize = 0;
    for (const Item& item : items_) {
        tableSize += 10 + item.name.size();
        dataSize += item.bytes.size();
    }
    // Also guarantees that the casts to 32 bits below lose nothing.
    if (AssetPack::HeaderSize + tableSize + dataSize > AssetPack::MaxFileSize) return {};

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(AssetPack::HeaderSize + tableSize + dataSize));
    out.insert(out.end(), AssetPack::Magic, AssetPack::Magic + sizeof(AssetPack::Magic));
    PutU32(out, AssetPack::FormatVersion);
    PutU32(out, static_cast<std::uint32_t>(items_.size()));
    PutU32(out, main_);
    PutU32(out, static_cast<std::uint32_t>(tableSize));
    std::uint64_t offset = AssetPack::HeaderSize + tableSize;
    for (const Item& item : items_) {
        PutU32(out, static_cast<std::uint32_t>(offset));
        PutU32(out, static_cast<std::uint32_t>(item.bytes.size()));
        out.push_back(static_cast<std::uint8_t>(item.name.size()));
        out.push_back(static_cast<std::uint8_t>(item.name.size() >> 8));
        out.insert(out.end(), item.name.begin(), item.name.end());
        offset += item.bytes.size();
    }
    // Must run in the same order as the table loop, whose offsets assume it.
    for (const Item& item : items_) out.insert(out.end(), item.bytes.begin(), item.bytes.end());
    return out;
}

} // namespace Engine
