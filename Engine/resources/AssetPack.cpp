/*
 * Reads a pack file into memory and answers lookups by name with views into that memory. Open
 * loads the file and passes it to FromBytes, which checks the header, then each table row, then
 * the assets against each other. A pack is returned only when all of that succeeds. The lookups
 * lean on those checks and do no bounds tests of their own, so a new way to build a pack must make
 * the same ones.
 */
#include "Engine/resources/AssetPack.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace Engine {

namespace {

// Low byte first, whatever the machine's own order or alignment: bytes 01 02 00 00 give 513.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Returns null so that a failed check can set the message and leave in one statement.
std::shared_ptr<AssetPack> Fail(std::string& error, std::string message) {
    error = "Invalid asset pack: " + std::move(message);
    return nullptr;
}

} // namespace

std::shared_ptr<AssetPack> AssetPack::Open(const std::string& path, std::string& error) {
    std::error_code code;
    // The error_code form reports a missing file without throwing; size means nothing until code
    // has been tested.
    const auto size = std::filesystem::file_size(path, code);
    if (code) {
        error = "Asset pack not found: " + path;
        return nullptr;
    }
    // Checked before the buffer below is allocated, so an oversized file costs no memory.
    if (size > MaxFileSize) return Fail(error, path + " is larger than " + std::to_string(MaxFileSize) + " bytes");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that has become shorter since its size was taken fails here, as read must deliver
    // every byte asked for. An empty file passes and is refused by FromBytes.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "Asset pack cannot be read: " + path;
        return nullptr;
    }
    auto pack = FromBytes(std::move(bytes), error);
    // FromBytes knows no path, so it is added here.
    if (!pack) error += " (" + path + ")";
    return pack;
}

std::shared_ptr<AssetPack> AssetPack::FromBytes(std::vector<std::uint8_t> bytes, std::string& error) {
    const std::uint64_t fileSize = bytes.size();
    // Repeated from Open because callers may come here directly with bytes of their own.
    if (fileSize > MaxFileSize) return Fail(error, "larger than " + std::to_string(MaxFileSize) + " bytes");
    // Must come before the signature and the fixed header fields are read, and it keeps the
    // subtraction in the table check from wrapping.
    if (fileSize < HeaderSize) return Fail(error, "shorter than its header");
    const std::uint8_t* p = bytes.data();
    if (std::memcmp(p, Magic, sizeof(Magic)) != 0) return Fail(error, "wrong signature");
    const std::uint32_t version = ReadU32(p + 8);
    if (version != FormatVersion) return Fail(error, "unknown version " + std::to_string(version));
    const std::uint32_t count = ReadU32(p + 12);
    const std::uint32_t mainIndex = ReadU32(p + 16);
    // Held in 64 bits so that sums with it cannot wrap.
    const std::uint64_t tableSize = ReadU32(p + 20);
    if (tableSize > fileSize - HeaderSize) return Fail(error, "table runs past the end of the file");
    // Every table row takes at least ten bytes (offset, length, name length) plus a name byte.
    constexpr std::uint64_t MinRow = 11;
    // Bounds the reserve below by what the table could hold: 3 entries need at least 33 table
    // bytes.
    if (count > MaxEntries || count * MinRow > tableSize) {
        return Fail(error, "entry count " + std::to_string(count) + " does not fit its table");
    }
    // In a pack without entries only NoMainAsset passes, as index 0 is already out of range.
    if (mainIndex != NoMainAsset && mainIndex >= count) {
        return Fail(error, "main asset " + std::to_string(mainIndex) + " is not an entry");
    }

    auto pack = std::shared_ptr<AssetPack>(new AssetPack());
    pack->entries_.reserve(count);
    const std::uint64_t dataStart = HeaderSize + tableSize;
    std::uint64_t cursor = HeaderSize;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string row = "entry " + std::to_string(i);
        // The cursor never passes dataStart, since each step forward is checked first, so this
        // unsigned difference cannot wrap.
        if (dataStart - cursor < 10) return Fail(error, row + " runs past the table");
        Entry entry;
        entry.offset = ReadU32(p + cursor);
        entry.length = ReadU32(p + cursor + 4);
        const std::uint16_t nameLength = ReadU16(p + cursor + 8);
        cursor += 10;
        if (nameLength == 0 || nameLength > MaxNameLength) return Fail(error, row + " has a name of bad length");
        if (dataStart - cursor < nameLength) return Fail(error, row + " name runs past the table");
        entry.name.assign(reinterpret_cast<const char*>(p + cursor), nameLength);
        cursor += nameLength;
        if (entry.name.find('\0') != std::string::npos) return Fail(error, row + " name holds a zero byte");
        // Added in 64 bits: offset 0xFFFFFFFF with length 1 would wrap to 0 in 32. An empty asset
        // may start exactly at the end of the file.
        if (entry.offset < dataStart || static_cast<std::uint64_t>(entry.offset) + entry.length > fileSize) {
            return Fail(error, "\"" + entry.name + "\" lies outside the data area");
        }
        // The stored index i is the entry's place in entries_, because each row either ends the
        // load or is pushed just below.
        if (!pack->byName_.emplace(entry.name, i).second) {
            return Fail(error, "\"" + entry.name + "\" occurs twice");
        }
        pack->entries_.push_back(std::move(entry));
    }
    // Spare bytes after the last row are refused too.
    if (cursor != dataStart) return Fail(error, "table size does not match its rows");

    // Sorts pointers rather than the entries, as byName_ and the main index depend on table order.
    // entries_ must not grow while these are in use.
    std::vector<const Entry*> byOffset;
    byOffset.reserve(count);
    for (const Entry& entry : pack->entries_) byOffset.push_back(&entry);
    std::sort(byOffset.begin(), byOffset.end(), [](const Entry* a, const Entry* b) { return a->offset < b->offset; });
    for (std::size_t i = 1; i < byOffset.size(); ++i) {
        const Entry& before = *byOffset[i - 1];
        // Once sorted by offset, comparing neighbours is enough. An asset at 100 with length 20
        // ends at 120, so a next one at 110 overlaps and one at 120 does not. Gaps are allowed.
        if (static_cast<std::uint64_t>(before.offset) + before.length > byOffset[i]->offset) {
            return Fail(error, "\"" + before.name + "\" overlaps \"" + byOffset[i]->name + "\"");
        }
    }

    pack->mainIndex_ = mainIndex;
    // Moved in last, after the final read through p.
    pack->bytes_ = std::move(bytes);
    return pack;
}

bool AssetPack::Contains(std::string_view name) const { return byName_.contains(std::string(name)); }

// The span points into the pack's own bytes, so the caller must keep the pack alive while using
// it.
std::span<const std::uint8_t> AssetPack::Find(std::string_view name) const {
    const auto found = byName_.find(std::string(name));
    if (found == byName_.end()) return {};
    return Bytes(entries_[found->second]);
}

std::span<const std::uint8_t> AssetPack::MainAsset() const {
    if (mainIndex_ == NoMainAsset) return {};
    return Bytes(entries_[mainIndex_]);
}

const std::string& AssetPack::MainAssetName() const {
    // A reference is returned, so the empty name needs storage that outlives the call.
    static const std::string none;
    return mainIndex_ == NoMainAsset ? none : entries_[mainIndex_].name;
}

// Meant for entries of this pack alone, whose ranges FromBytes has checked.
std::span<const std::uint8_t> AssetPack::Bytes(const Entry& entry) const {
    return {bytes_.data() + entry.offset, entry.length};
}

} // namespace Engine
