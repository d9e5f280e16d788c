#pragma once

#include "ExternalShared/serialization/ByteSerializer.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

// The read position of the binary format (ReadOffset, BlockEnd, CurrentWireType) held in
// locals across a run of reads. The shared fields are one per process, so every primitive
// that goes through them stores and reloads them, and any store into a record or any call
// in between forces them back to memory; a cursor that never escapes stays in registers.
//
// Each read gives exactly the value, position, failure and failure point of the primitive of
// the same name. Before a failure is raised the position is written back, so the shared
// fields describe the failure exactly as the primitive would have left them. Anything that
// reads the shared fields itself (a pair without a cursor form, a whole-object operation)
// must be preceded by Store() and followed by Load().
class ByteReadCursor {
public:
    using S = ByteSerializer;
    using Data = S::Data;

    explicit ByteReadCursor(Data data) : bytes(data.data()), size(data.size()) { Load(); }

    void Load() {
        offset = S::ReadOffset;
        blockEnd = S::BlockEnd;
        wireType = S::CurrentWireType;
    }
    void Store() const {
        S::ReadOffset = offset;
        S::BlockEnd = blockEnd;
        S::CurrentWireType = wireType;
    }
    Data data() const { return Data(bytes, size); }
    int Offset() const { return offset; }

    int ReadToken() {
        if (static_cast<std::int64_t>(offset) + 1 >= static_cast<std::int64_t>(size) || offset >= blockEnd)
            return 0;
        const int key = ReadInt32Variant();
        if (key == 0) return -1;
        wireType = key & 7;
        return key >> 3;
    }

    int ReadInt32Variant() {
        const std::size_t at = static_cast<std::size_t>(static_cast<unsigned>(offset));
        if (at < size) {
            const std::uint32_t first = bytes[at];
            if (first < 0x80) {
                ++offset;
                return static_cast<int>(first);
            }
            if (at + 1 < size) {
                const std::uint32_t second = bytes[at + 1];
                if (second < 0x80) {
                    offset += 2;
                    return static_cast<int>((first & 0x7F) | (second << 7));
                }
            }
        }
        const Step step = Int32At(bytes, size, offset, blockEnd, wireType);
        offset = step.offset;
        return step.value;
    }
    std::uint32_t ReadUInt32Variant() { return static_cast<std::uint32_t>(ReadInt32Variant()); }
    std::uint16_t ReadUInt16Variant() { return static_cast<std::uint16_t>(ReadInt32Variant()); }
    bool ReadBool() { return ReadInt32Variant() == 1; }
    std::uint64_t ReadUInt64Variant() {
        const std::size_t at = static_cast<std::size_t>(static_cast<unsigned>(offset));
        if (at < size && bytes[at] < 0x80) {
            ++offset;
            return bytes[at];
        }
        Store();
        const std::uint64_t value = S::ReadUInt64Variant(data());
        offset = S::ReadOffset;
        return value;
    }
    std::int64_t ReadInt64Variant() { return static_cast<std::int64_t>(ReadUInt64Variant()); }

    int ReadInt() {
        if (Remaining() < 4) [[unlikely]] {
            Store();
            S::ThrowEOF();
        }
        const std::uint8_t* p = bytes + offset;
        offset += 4;
        if constexpr (std::endian::native == std::endian::little) {
            std::uint32_t value;
            std::memcpy(&value, p, 4);
            return static_cast<int>(value);
        } else {
            return static_cast<int>(
                static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
        }
    }
    float ReadFloat() { return std::bit_cast<float>(ReadInt()); }

    void ReadSkip() {
        Store();
        S::ReadSkip(data());
        offset = S::ReadOffset;
    }

    MemoryOffset ReadStartSubItem() {
        const int length = ReadInt32Variant();
        const std::int64_t limit =
            std::min<std::int64_t>(static_cast<std::int64_t>(size), static_cast<std::int64_t>(blockEnd));
        if (length < 0 || static_cast<std::int64_t>(offset) + length > limit) [[unlikely]] {
            Store();
            S::ThrowSubMessageLength();
        }
        const MemoryOffset token(blockEnd, length);
        blockEnd = offset + length;
        return token;
    }
    void ReadEndSubItem(MemoryOffset token) {
        if (offset != blockEnd || token.value < offset) [[unlikely]] {
            Store();
            S::ThrowSubMessage();
        }
        blockEnd = token.value;
    }
    int ReadCount() {
        const int count = ReadInt32Variant();
        const std::int64_t limit =
            std::min<std::int64_t>(static_cast<std::int64_t>(size), static_cast<std::int64_t>(blockEnd));
        if (count < 0 || count > limit - offset) [[unlikely]] {
            Store();
            S::ThrowListCount();
        }
        return count;
    }

    // `target = ReadString()`, with the text built in the target's own storage.
    void ReadString(std::optional<std::string>& target) {
        const std::string_view text = ReadStringBytes();
        if (text.data() == nullptr) {
            target.reset();
        } else if (S::IsShortAscii(text)) {
            if (target) {
                target->assign(text);
            } else {
                target.emplace(text);
            }
        } else {
            AssignText(target, text);
        }
    }
    std::optional<std::string> ReadString() {
        std::optional<std::string> text;
        ReadString(text);
        return text;
    }

private:
    struct Step {
        int value;
        int offset;
    };

    std::int64_t Remaining() const {
        return static_cast<std::int64_t>(size) - static_cast<std::int64_t>(offset);
    }

    // The bytes of a string value; a null view for the null string.
    std::string_view ReadStringBytes() {
        const int length = ReadInt32Variant();
        if (length == -1) return {};
        if (length < 0 || length > Remaining()) [[unlikely]] {
            Store();
            S::ThrowStringLength();
        }
        const char* start = reinterpret_cast<const char*>(bytes) + offset;
        offset += length;
        return {start, static_cast<std::size_t>(length)};
    }

    // Longer varints and every failure, through the shared primitive.
    [[gnu::noinline]] static Step Int32At(const std::uint8_t* bytes, std::size_t size, int offset,
                                          int blockEnd, int wireType);
    // Text that is not plain ASCII: kept when it is valid UTF-8, else sanitised.
    [[gnu::noinline]] static void AssignText(std::optional<std::string>& target, std::string_view text);

    const std::uint8_t* bytes;
    std::size_t size;
    int offset = 0;
    int blockEnd = 0;
    int wireType = 0;
};
