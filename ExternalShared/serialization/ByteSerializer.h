#pragma once

#include "ExternalShared/collections/BufferedList.h"
#include "ExternalShared/serialization/ByteSerializerErrors.h"
#include "ExternalShared/serialization/ISerializer.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

enum class WireType : int {
    None = -1,
    Variant = 0,
    Fixed64 = 1,
    Length = 2,
    StartGroup = 3,
    EndGroup = 4,
    Fixed32 = 5,
    SignedVariant = 8,
};

// Token of a length block being read: the enclosing block's end to restore, and the
// block's byte count.
struct MemoryOffset {
    int value = 0;
    int length = 0;

    MemoryOffset() = default;
    explicit MemoryOffset(int enclosingEnd) : value(enclosingEnd), length(0) {}
    MemoryOffset(int enclosingEnd, int byteCount) : value(enclosingEnd), length(byteCount) {}
};

// The compact tagged binary format of typed records. Keys and varints follow the common
// protocol-buffer wire format; there is no header or type tag, the reader always knows the
// type. One shared write buffer and one pair of read cursors serve the whole process (main
// thread only, not re-entrant): writers and readers of records (the *Extension pairs) call
// the primitives below, and the whole-object operations reset the cursors.
//
// Every read is checked against the data: corrupt bytes raise a ByteSerializerException
// (or an index or null-reference error), never read out of bounds, and never make a
// reader allocate more than the data could describe.
class ByteSerializer : public ISerializer {
public:
    using Data = std::span<const std::uint8_t>;
    // Appends the fields of an object of the registered type.
    using Writer = std::function<void(const void* object)>;
    // Reads fields into `existing` (or a new object once a field is seen) and returns the
    // object that holds them; value types come and go boxed.
    using Reader = std::function<std::shared_ptr<void>(std::shared_ptr<void> existing, Data data)>;
    // A code module's registration routine.
    using ModuleRegistration = void (*)();

    struct TypeKey {
        std::type_index id{typeid(void)};
    };

    static constexpr int Variant32Size = 5;
    static constexpr int Variant64Size = 10;
    static constexpr int Int32Size = 4;
    static constexpr std::uint8_t Version = 3;
    static constexpr int InitialBufferSize = 1024;

    // ---- state (one per process) ----

    static inline BufferedList<TypeKey> TypeMap;
    static inline BufferedList<Writer> SerializeMap;
    static inline BufferedList<Reader> DeserializeMap;
    static inline int WriteOffset = 0;
    static inline std::vector<std::uint8_t> Buffer = std::vector<std::uint8_t>(InitialBufferSize);
    static inline int ReadOffset = 0;
    static inline int CurrentWireType = 0;
    static inline int BlockEnd = INT_MAX;

    // ---- registry ----

    static void RegisterSerializer(std::type_index type, Writer writer, Reader reader);
    // Registers T with the pair `Pair` (static ToBSArray / FromBSArray). A pair whose reader
    // takes and returns a T is a value type's; one that takes and returns shared_ptr<T> a
    // reference type's.
    template <class T, class Pair>
    static void RegisterPair();
    // Exact type identity: a base or a subclass of a registered type does not match.
    static int GetKey(std::type_index type);
    static bool CanSerialize(std::type_index type) { return GetKey(type) >= 0; }
    // Adds a module's registration routine. Routines run, in the order added, after the
    // built-in types (ByteSerializerBuiltIns, the framework's records among them); one added
    // after the registry was built runs at once.
    static void AddModuleRegistration(ModuleRegistration registration);
    // Builds the registry if it is not built yet.
    static void EnsureRegistry();
    // Drops the registry built so far, keeping the modules added; the next use builds it again.
    static void ForgetRegistry();

    // ---- writing ----

    static void InitializeWrite() { WriteOffset = 0; }
    // Writes the object through the writer of its exact type; an unregistered type writes nothing.
    template <class T>
    static void Serialize(const T& value);
    // `object` is an object of `type`; it must not be null.
    static void Serialize(const void* object, std::type_index type);
    // Runs the writer of `key` at the current position, without a reset.
    static void Serialize(int key, const void* object);
    static std::vector<std::uint8_t> ToArray() { return {Buffer.begin(), Buffer.begin() + WriteOffset}; }
    template <class T>
    static std::vector<std::uint8_t> SerializeReturn(const T& value) {
        Serialize(value);
        return ToArray();
    }

    static void WriteToken(int fieldNumber, WireType wireType) {
        CurrentWireType = static_cast<int>(wireType);
        WriteUInt32Variant((static_cast<std::uint32_t>(fieldNumber) << 3) |
                           (static_cast<std::uint32_t>(wireType) & 7u));
    }
    static void WriteToken(int /*fieldNumber*/, WireType wireType, int combined) {
        CurrentWireType = static_cast<int>(wireType);
        WriteInt32Variant(combined);
    }

    static void WriteInt32Variant(int value) {
        if (value >= 0) {
            Commit(PutVarint32(Reserve(Variant32Size), static_cast<std::uint32_t>(value)));
        } else {
            WriteInt64Variant(value);
        }
    }
    static void WriteUInt32Variant(std::uint32_t value) { WriteInt32Variant(static_cast<int>(value)); }
    static void WriteUInt16Variant(std::uint16_t value) { WriteUInt32Variant(value); }
    static void WriteInt64Variant(std::int64_t value) { WriteUInt64Variant(static_cast<std::uint64_t>(value)); }
    static void WriteUInt64Variant(std::uint64_t value) { Commit(PutVarint64(Reserve(Variant64Size), value)); }
    static void WriteInt(int value) { Commit(PutFixed32(Reserve(Int32Size), static_cast<std::uint32_t>(value))); }
    static void WriteFloat(float value) { WriteInt(std::bit_cast<int>(value)); }
    static void WriteBool(bool value) { WriteInt32Variant(value ? 1 : 0); }
    static void WriteByte(std::uint8_t value) {
        EnsureSize(1);
        Buffer[WriteOffset++] = value;
    }
    // Text is written as UTF-8; ill-formed sequences are written as U+FFFD.
    static void WriteString(std::string_view value);
    static void WriteString(const std::string& value) { WriteString(std::string_view(value)); }
    static void WriteString(const char* value) {
        if (value == nullptr) {
            WriteNullString();
        } else {
            WriteString(std::string_view(value));
        }
    }
    static void WriteString(const std::optional<std::string>& value) {
        if (value) {
            WriteString(std::string_view(*value));
        } else {
            WriteNullString();
        }
    }
    static void WriteNullString() { WriteInt32Variant(-1); }

    // Opens a length block: a one-byte placeholder whose position is returned.
    static int GetOffset() {
        const int position = WriteOffset;
        WriteByte(0);
        return position;
    }
    // Closes the block opened at `writeOffset`, storing its content length.
    static void EndOffset(int writeOffset) {
        const int length = WriteOffset - writeOffset - 1;
        if (length < 128 && writeOffset >= 0 && length >= 0) {
            Buffer[writeOffset] = static_cast<std::uint8_t>(length);
            return;
        }
        EndOffset(writeOffset, length);
    }
    // Stores `value` as the varint length at `writeOffset`, moving the content right when the
    // varint needs more than one byte. `value` may not exceed the bytes written after it.
    static void EndOffset(int writeOffset, int value);
    // Guarantees room for `count` more bytes with at least one spare byte after them.
    static void EnsureSize(int count) {
        if (static_cast<std::int64_t>(WriteOffset) + count < static_cast<std::int64_t>(Buffer.size())) return;
        Grow(count);
    }

    // Hot writers fill reserved room through a local pointer and store the offset once: the
    // byte stores could alias the shared state, so each separate primitive pays reloads.
    // Reserve(count) makes room as EnsureSize does and returns the write position; Commit
    // takes the position after the last byte written.
    static std::uint8_t* Reserve(int count) {
        EnsureSize(count);
        return Buffer.data() + WriteOffset;
    }
    static void Commit(std::uint8_t* end) { WriteOffset = static_cast<int>(end - Buffer.data()); }
    static constexpr std::uint32_t Key(int fieldNumber, WireType wireType) {
        return (static_cast<std::uint32_t>(fieldNumber) << 3) | (static_cast<std::uint32_t>(wireType) & 7u);
    }
    static std::uint8_t* PutVarint32(std::uint8_t* p, std::uint32_t v) {
        while (v >= 0x80) {
            *p++ = static_cast<std::uint8_t>(v | 0x80);
            v >>= 7;
        }
        *p++ = static_cast<std::uint8_t>(v);
        return p;
    }
    static std::uint8_t* PutVarint64(std::uint8_t* p, std::uint64_t v) {
        while (v >= 0x80) {
            *p++ = static_cast<std::uint8_t>(v | 0x80);
            v >>= 7;
        }
        *p++ = static_cast<std::uint8_t>(v);
        return p;
    }
    // A 32-bit varint as WriteInt32Variant lays it out (negative values take ten bytes).
    static std::uint8_t* PutInt32Variant(std::uint8_t* p, int v) {
        return v >= 0 ? PutVarint32(p, static_cast<std::uint32_t>(v))
                      : PutVarint64(p, static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
    }
    static std::uint8_t* PutFixed32(std::uint8_t* p, std::uint32_t v) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p, &v, 4);
        } else {
            p[0] = static_cast<std::uint8_t>(v);
            p[1] = static_cast<std::uint8_t>(v >> 8);
            p[2] = static_cast<std::uint8_t>(v >> 16);
            p[3] = static_cast<std::uint8_t>(v >> 24);
        }
        return p + 4;
    }
    // Key and value of a float field in one reservation.
    static void WriteFloatField(int fieldNumber, float value) {
        CurrentWireType = static_cast<int>(WireType::Fixed32);
        std::uint8_t* p = PutVarint32(Reserve(Variant32Size + Int32Size), Key(fieldNumber, WireType::Fixed32));
        Commit(PutFixed32(p, std::bit_cast<std::uint32_t>(value)));
    }
    static void WriteInt32Field(int fieldNumber, int value) {
        CurrentWireType = static_cast<int>(WireType::Variant);
        std::uint8_t* p = PutVarint32(Reserve(Variant32Size + Variant64Size), Key(fieldNumber, WireType::Variant));
        Commit(PutInt32Variant(p, value));
    }
    // Key of a length field and the placeholder of its block; returns the block's offset
    // for EndOffset.
    static int WriteBlockField(int fieldNumber) {
        CurrentWireType = static_cast<int>(WireType::Length);
        std::uint8_t* p = PutVarint32(Reserve(Variant32Size + 1), Key(fieldNumber, WireType::Length));
        *p = 0;
        Commit(p + 1);
        return WriteOffset - 1;
    }
    // Key and text of a string field; short ASCII text, the common case, stays inline.
    static void WriteStringField(int fieldNumber, std::string_view value) {
        if (value.size() < 128 && IsShortAscii(value)) {
            CurrentWireType = static_cast<int>(WireType::Length);
            const int length = static_cast<int>(value.size());
            std::uint8_t* p = PutVarint32(Reserve(length + Variant32Size + 1), Key(fieldNumber, WireType::Length));
            *p++ = static_cast<std::uint8_t>(length);
            std::memcpy(p, value.data(), value.size());
            Commit(p + length);
            return;
        }
        WriteStringFieldSlow(fieldNumber, value);
    }
    static void WriteStringFieldSlow(int fieldNumber, std::string_view value);
    static bool IsShortAscii(std::string_view text) {
        const char* p = text.data();
        std::size_t n = text.size();
        std::uint64_t bits = 0;
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            bits |= word;
        }
        for (; n > 0; ++p, --n) bits |= static_cast<unsigned char>(*p);
        return (bits & 0x8080808080808080ull) == 0;
    }

    // ---- reading ----

    static void InitializeRead() {
        ReadOffset = 0;
        BlockEnd = INT_MAX;
    }
    // Reads `data` as a `type`, starting from `value`; an unregistered type gives `value` back.
    static std::shared_ptr<void> Deserialize(Data data, std::type_index type, std::shared_ptr<void> value);
    // Runs the reader of `key` at the current position, without a reset.
    static std::shared_ptr<void> Deserialize(Data data, int key, std::shared_ptr<void> value);
    template <class T>
    static std::shared_ptr<T> Deserialize(Data data, std::shared_ptr<T> value = nullptr) {
        return std::static_pointer_cast<T>(Deserialize(data, typeid(T), std::static_pointer_cast<void>(value)));
    }

    // Next field number; 0 at the end of the current record or block, -1 for the key 0.
    static int ReadToken(Data data) {
        if (static_cast<std::int64_t>(ReadOffset) + 1 >= static_cast<std::int64_t>(data.size()) ||
            ReadOffset >= BlockEnd) {
            return 0;
        }
        const int key = ReadInt32Variant(data);
        if (key == 0) return -1;
        CurrentWireType = key & 7;
        return key >> 3;
    }
    // Skips the value of the field whose key was just read.
    static void ReadSkip(Data data);
    // Enters a length block; its length must lie inside the data and the enclosing block.
    // Inline: every member record and list element starts with one.
    static MemoryOffset ReadStartSubItem(Data data) {
        const int length = ReadInt32Variant(data);
        const std::int64_t limit =
            std::min<std::int64_t>(static_cast<std::int64_t>(data.size()), static_cast<std::int64_t>(BlockEnd));
        if (length < 0 || static_cast<std::int64_t>(ReadOffset) + length > limit) ThrowSubMessageLength();
        const MemoryOffset token(BlockEnd, length);
        BlockEnd = ReadOffset + length;
        return token;
    }
    // Leaves a block, which must have been read exactly to its end.
    static void ReadEndSubItem(MemoryOffset token) {
        if (ReadOffset != BlockEnd || token.value < ReadOffset) ThrowSubMessage();
        BlockEnd = token.value;
    }
    static std::uint8_t ReadByte(Data data) {
        if (static_cast<std::size_t>(static_cast<unsigned>(ReadOffset)) >= data.size()) ThrowEOF();
        return data[ReadOffset++];
    }
    [[noreturn]] static void ThrowEOF();
    // Four bytes, least significant first; fewer than four left is the end-of-data failure.
    static int ReadInt(Data data) {
        if (Remaining(data) < 4) ThrowEOF();
        const std::uint8_t* p = data.data() + ReadOffset;
        ReadOffset += 4;
        return static_cast<int>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
    }
    static float ReadFloat(Data data) { return std::bit_cast<float>(ReadInt(data)); }
    static bool ReadBool(Data data) { return ReadInt32Variant(data) == 1; }
    // Reads a 32-bit varint; returns the bytes consumed (1 to 5, or 10 for a negative value).
    static int TryReadInt32Variant(Data data, int& value);
    static int ReadInt32Variant(Data data) {
        if (static_cast<std::size_t>(static_cast<unsigned>(ReadOffset)) < data.size()) {
            const std::uint8_t first = data[ReadOffset];
            if (first < 0x80) {
                ++ReadOffset;
                return first;
            }
        }
        int value = 0;
        TryReadInt32Variant(data, value);
        return value;
    }
    static std::uint32_t ReadUInt32Variant(Data data) { return static_cast<std::uint32_t>(ReadInt32Variant(data)); }
    static std::uint16_t ReadUInt16Variant(Data data) { return static_cast<std::uint16_t>(ReadInt32Variant(data)); }
    static int TryReadUInt64Variant(Data data, std::uint64_t& value);
    static std::int64_t ReadInt64Variant(Data data) { return static_cast<std::int64_t>(ReadUInt64Variant(data)); }
    static std::uint64_t ReadUInt64Variant(Data data) {
        std::uint64_t value = 0;
        TryReadUInt64Variant(data, value);
        return value;
    }
    // A null string (length -1) gives nullopt; ill-formed UTF-8 is decoded as U+FFFD.
    static std::optional<std::string> ReadString(Data data);
    // An element count of a list block: not negative and at most the bytes left in the block,
    // since every element takes at least one byte.
    static int ReadCount(Data data);

    // ---- whole objects (the storage format interface) ----

    using ISerializer::DeserializeObject;

    bool TryLoad(const TypeInfo& type, std::shared_ptr<void>& result, const std::string& fileName) override;
    LoadResult LoadFromFile(const TypeInfo& type, std::shared_ptr<void>& result,
                            const std::string& fileName) override;
    // Never raises: corrupt or empty data, an unregistered type and a read that yields no
    // object all give false and leave `result` untouched; the reason of a failure on data that
    // was there is logged.
    bool TryLoad(const TypeInfo& type, std::shared_ptr<void>& result, Bytes bytes) override;
    // Writes the object crash-safe through the writer of its own run-time type (for records
    // the type registry can tell apart; `type` otherwise); a null object or an unregistered
    // type writes nothing and gives false, so the old file stays. SerializeObject and
    // DeepClone pick the writer the same way.
    bool Save(const TypeInfo& type, const std::shared_ptr<void>& object, const std::string& fileName) override;
    std::uint8_t VersionNumber() override { return Version; }
    bool IsSerializable(const TypeInfo& type) override { return CanSerialize(type.id); }
    std::vector<std::uint8_t> SerializeObject(const TypeInfo& type, const std::shared_ptr<void>& object) override;
    std::shared_ptr<void> DeserializeObject(const TypeInfo& type, Bytes bytes) override;
    std::shared_ptr<void> DeserializeObject(const TypeInfo& type, Bytes bytes,
                                            std::shared_ptr<void> defaultValue) override;
    // Writes the bytes as they are, crash-safe.
    bool Save(const TypeInfo& type, Bytes bytes, const std::string& fileName);
    // The file's bytes; nullopt when it does not exist or cannot be read.
    std::optional<std::vector<std::uint8_t>> LoadFile(const TypeInfo& type, const std::string& fileName);
    // A new object built from the object's bytes.
    std::shared_ptr<void> DeepClone(const TypeInfo& type, const std::shared_ptr<void>& object);
    // Written and read back by the object's own run-time type. A clone of a subclass is
    // handed out as a T through the type registry's base chain; nullptr when that type has no
    // pair or the registry cannot relate it to T.
    template <class T>
    static std::shared_ptr<T> DeepClone(const T& object) {
        const std::vector<std::uint8_t> bytes = SerializeReturn(object);
        if (typeid(object) == typeid(T)) return Deserialize<T>(bytes, nullptr);
        InitializeRead();
        const int key = GetKey(typeid(object));
        if (key < 0) return nullptr;
        const std::shared_ptr<void> clone = Deserialize(bytes, key, nullptr);
        const Engine::Reflect::TypeInfo* actual = Engine::Reflect::Registry::Find(typeid(object));
        void* base = clone && actual ? actual->Upcast(clone.get(), Engine::Reflect::TypeOf<T>()) : nullptr;
        return base ? std::shared_ptr<T>(clone, static_cast<T*>(base)) : nullptr;
    }

    // Kept by the process, as the type registry its pairs are built from: back to a fresh
    // process (registry rebuilt on next use, module list emptied, a new 1024-byte buffer).
    static void ResetForTests();

private:
    friend class ByteReadCursor;

    static void Grow(int count);
    // Key (none when 0), length and bytes of valid UTF-8 text.
    static void WriteStringBytes(std::string_view utf8, std::uint32_t key);
    [[noreturn]] static void ThrowSubMessage();
    [[noreturn]] static void ThrowSubMessageLength();
    [[noreturn]] static void ThrowStringLength();
    [[noreturn]] static void ThrowListCount();
    static std::int64_t Remaining(Data data) {
        return static_cast<std::int64_t>(data.size()) - static_cast<std::int64_t>(ReadOffset);
    }

    static inline bool registryBuilt = false;
    static inline std::vector<ModuleRegistration> modules;
};

namespace ByteSerializerDetail {

template <class Pair, class T>
concept ValuePair = requires(T value, ByteSerializer::Data data) {
    { Pair::FromBSArray(value, data) } -> std::same_as<T>;
};

template <class T>
const void* MostDerivedAddress(const T& value) {
    if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<const void*>(&value);
    } else {
        return &value;
    }
}

} // namespace ByteSerializerDetail

template <class T, class Pair>
void ByteSerializer::RegisterPair() {
    Writer writer = [](const void* object) { Pair::ToBSArray(*static_cast<const T*>(object)); };
    Reader reader;
    if constexpr (ByteSerializerDetail::ValuePair<Pair, T>) {
        reader = [](std::shared_ptr<void> existing, Data data) -> std::shared_ptr<void> {
            // A value type can only be read into a value it is given.
            if (!existing) throw Vexo::NullReferenceError();
            const T start = *static_cast<const T*>(existing.get());
            return std::make_shared<T>(Pair::FromBSArray(start, data));
        };
    } else {
        reader = [](std::shared_ptr<void> existing, Data data) -> std::shared_ptr<void> {
            return Pair::FromBSArray(std::static_pointer_cast<T>(std::move(existing)), data);
        };
    }
    RegisterSerializer(typeid(T), std::move(writer), std::move(reader));
}

template <class T>
void ByteSerializer::Serialize(const T& value) {
    InitializeWrite();
    const int key = GetKey(typeid(value));
    if (key < 0) return;
    SerializeMap.Buffer[key](ByteSerializerDetail::MostDerivedAddress(value));
}
