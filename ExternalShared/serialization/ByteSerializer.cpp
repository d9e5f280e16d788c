/*
 * Turns registered records into tagged bytes and back, in memory or through files. The registry
 * maps an exact type to a key, the shared index of its writer and reader, and is built on first
 * use. Writers append to one shared Buffer at WriteOffset, so a result must be copied out or saved
 * before the next record starts. Readers move ReadOffset through the caller's bytes, with BlockEnd
 * marking the end of the block being read. The file operations wrap these steps in SavedFile,
 * which carries the outcome back as a LoadResult or a bool.
 */
#include "ExternalShared/serialization/ByteSerializer.h"

#include "Engine/core/Utf.h"
#include "ExternalShared/serialization/FileHelper.h"
#include "ExternalShared/serialization/SavedFile.h"
#include "ExternalShared/serialization/records/ByteSerializerBuiltIns.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace {

// Bytes that PutVarint32 would use, seven bits each: 127 takes 1, while 300 shifts down to 2 after
// one step and takes 2. Zero still takes one byte.
int VarintSize(std::uint32_t value) {
    int size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

bool IsAscii(std::string_view text) {
    const char* p = text.data();
    std::size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        // The mask picks the top bit of each of the eight bytes, so one test finds a non-ASCII
        // byte anywhere in the word.
        if ((word & 0x8080808080808080ull) != 0) return false;
    }
    for (; n > 0; ++p, --n) {
        if (static_cast<unsigned char>(*p) >= 0x80) return false;
    }
    return true;
}

// The object's own run-time type where the registry can tell it (polymorphic records), else
// the type given; `object` is moved to the start of the most derived object.
std::type_index RunTimeType(const ISerializer::TypeInfo& type, const void*& object) {
    // Without an object or a `dynamic` hook the declared type stands, and `object` keeps its
    // address.
    if (object != nullptr && type.dynamic != nullptr) {
        const Engine::Reflect::DynamicRef actual = type.dynamic(object);
        if (actual.type != nullptr && actual.object != nullptr) {
            object = actual.object;
            return actual.type->id;
        }
    }
    return type.id;
}

} // namespace

// ---- registry ----

void ByteSerializer::RegisterSerializer(std::type_index type, Writer writer, Reader reader) {
    // While the registry is being built this returns at once, because the flag is already set;
    // otherwise the built-in types and pending modules get their keys before this type.
    EnsureRegistry();
    // The three lists grow in step, as one index serves them all. A type registered twice gets two
    // entries, and GetKey finds the first.
    TypeMap.Add(TypeKey{type});
    SerializeMap.Add(std::move(writer));
    DeserializeMap.Add(std::move(reader));
}

int ByteSerializer::GetKey(std::type_index type) {
    EnsureRegistry();
    for (int i = 0; i < TypeMap.Length; ++i) {
        if (TypeMap.Buffer[i].id == type) return i;
    }
    return -1;
}

void ByteSerializer::AddModuleRegistration(ModuleRegistration registration) {
    if (registration == nullptr) return;
    modules.push_back(registration);
    // Before the build the routine only waits in the list; EnsureRegistry runs it later.
    if (registryBuilt) registration();
}

void ByteSerializer::EnsureRegistry() {
    if (registryBuilt) return;
    // Set before the routines run: they register through RegisterSerializer.
    registryBuilt = true;
    ByteSerializerBuiltIns::RegisterBuiltInTypes();
    // A copy: a routine that adds another module runs that one at once (registry built).
    const std::vector<ModuleRegistration> pending = modules;
    for (const ModuleRegistration registration : pending)
        registration();
}

void ByteSerializer::ForgetRegistry() {
    if (!registryBuilt) return;
    TypeMap = BufferedList<TypeKey>();
    SerializeMap = BufferedList<Writer>();
    DeserializeMap = BufferedList<Reader>();
    registryBuilt = false;
}

void ByteSerializer::ResetForTests() {
    TypeMap = BufferedList<TypeKey>();
    SerializeMap = BufferedList<Writer>();
    DeserializeMap = BufferedList<Reader>();
    registryBuilt = false;
    modules.clear();
    Buffer = std::vector<std::uint8_t>(InitialBufferSize);
    WriteOffset = 0;
    ReadOffset = 0;
    CurrentWireType = 0;
    BlockEnd = INT_MAX;
}

// ---- writing ----

void ByteSerializer::Serialize(const void* object, std::type_index type) {
    // The reset comes before the checks, so after a null object or an unregistered type ToArray
    // gives no bytes instead of the previous record.
    InitializeWrite();
    if (object == nullptr) throw Vexo::NullReferenceError();
    const int key = GetKey(type);
    if (key < 0) return;
    SerializeMap.Buffer[key](object);
}

void ByteSerializer::Serialize(int key, const void* object) {
    EnsureRegistry();
    // A key is a plain list index, so it is checked here, before it selects a writer.
    if (key < 0 || key >= SerializeMap.Length) throw Vexo::IndexOutOfRangeError();
    if (object == nullptr) throw Vexo::NullReferenceError();
    SerializeMap.Buffer[key](object);
}

void ByteSerializer::Grow(int count) {
    const std::int64_t needed = static_cast<std::int64_t>(WriteOffset) + count;
    // At least 1, since doubling an empty buffer would never end the loop. The sums are 64-bit so
    // that WriteOffset plus count cannot overflow.
    std::int64_t size = std::max<std::int64_t>(static_cast<std::int64_t>(Buffer.size()), 1);
    // `>=` keeps the spare byte that EnsureSize promises: 1000 bytes written plus 24 needs 1024,
    // so a 1024-byte buffer grows to 2048.
    while (needed >= size)
        size *= 2;
    // Offsets are 32-bit: a record can never be 2 GiB or more.
    if (count < 0 || size > (std::int64_t{1} << 30))
        throw Vexo::ArgumentOutOfRangeError("Record too large.", "count");
    Buffer.resize(static_cast<std::size_t>(size));
}

void ByteSerializer::WriteString(std::string_view value) {
    if (IsAscii(value) || Engine::Utf::IsValidUtf8(value)) {
        WriteStringBytes(value, 0);
        return;
    }
    WriteStringBytes(Engine::Utf::Utf8Sanitize(value), 0);
}

void ByteSerializer::WriteStringFieldSlow(int fieldNumber, std::string_view value) {
    CurrentWireType = static_cast<int>(WireType::Length);
    if (IsAscii(value) || Engine::Utf::IsValidUtf8(value)) {
        WriteStringBytes(value, Key(fieldNumber, WireType::Length));
        return;
    }
    WriteStringBytes(Engine::Utf::Utf8Sanitize(value), Key(fieldNumber, WireType::Length));
}

void ByteSerializer::WriteStringBytes(std::string_view utf8, std::uint32_t key) {
    // Leaves room for the two varints reserved below, so that length + 10 still fits an int.
    if (utf8.size() > static_cast<std::size_t>(INT_MAX - 2 * Variant32Size)) {
        throw Vexo::ArgumentOutOfRangeError("String too long.", "value");
    }
    const int length = static_cast<int>(utf8.size());
    // Reserves the longest possible key and length; Commit then keeps only what was used. A key of
    // 0 can stand for none because a real string key carries wire type 2 and is never 0.
    std::uint8_t* p = Reserve(length + Variant32Size + (key != 0 ? Variant32Size : 0));
    if (key != 0) p = PutVarint32(p, key);
    p = PutVarint32(p, static_cast<std::uint32_t>(length));
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (length > 0) std::memcpy(p, utf8.data(), utf8.size());
    Commit(p + length);
}

// The content starts one byte after `writeOffset`. Nested blocks must be closed innermost first:
// widening an inner length moves only bytes behind it, so the outer placeholder stays put and the
// outer length, taken at its own close, includes the extra bytes.
void ByteSerializer::EndOffset(int writeOffset, int value) {
    if (writeOffset < 0 || writeOffset >= WriteOffset || value < 0 || value > WriteOffset - writeOffset - 1) {
        throw Vexo::ArgumentOutOfRangeError("Block length outside the written bytes.", "value");
    }
    const int extra = VarintSize(static_cast<std::uint32_t>(value)) - 1;
    if (extra == 0) {
        Buffer[writeOffset] = static_cast<std::uint8_t>(value);
        return;
    }
    // Must come before `start` is taken, because growing can move the buffer.
    EnsureSize(extra);
    std::uint8_t* start = Buffer.data() + writeOffset;
    // Source and target overlap, hence memmove. For 300 bytes of content, extra is 1: the content
    // moves right by one and the length becomes AC 02.
    std::memmove(start + 1 + extra, start + 1, static_cast<std::size_t>(value));
    std::uint32_t v = static_cast<std::uint32_t>(value);
    while (v >= 0x80) {
        *start++ = static_cast<std::uint8_t>(v | 0x80);
        v >>= 7;
    }
    *start = static_cast<std::uint8_t>(v);
    WriteOffset += extra;
}

// ---- reading ----

std::shared_ptr<void> ByteSerializer::Deserialize(Data data, std::type_index type,
                                                  std::shared_ptr<void> value) {
    // Clears whatever position an earlier read, finished or failed, left behind. The overload
    // taking a key does not do this, so its caller sets the position.
    InitializeRead();
    const int key = GetKey(type);
    if (key < 0) return value;
    return Deserialize(data, key, std::move(value));
}

std::shared_ptr<void> ByteSerializer::Deserialize(Data data, int key, std::shared_ptr<void> value) {
    EnsureRegistry();
    if (key < 0 || key >= DeserializeMap.Length) throw Vexo::IndexOutOfRangeError();
    return DeserializeMap.Buffer[key](std::move(value), data);
}

void ByteSerializer::ThrowEOF() { throw ByteSerializerEndOfDataException(); }

void ByteSerializer::ThrowSubMessage() { throw ByteSerializerException("Sub-message not read entirely"); }

void ByteSerializer::ThrowSubMessageLength() { throw ByteSerializerException("Sub-message length outside the data"); }

void ByteSerializer::ThrowStringLength() { throw ByteSerializerException("String length outside the data"); }

void ByteSerializer::ThrowListCount() { throw ByteSerializerException("List count outside the data"); }

int ByteSerializer::TryReadInt32Variant(Data data, int& value) {
    // Stays 0 if a read below throws, as the result is stored only once it is complete.
    value = 0;
    std::uint32_t b = ReadByte(data);
    std::uint32_t result = b;
    if (b < 0x80) {
        value = static_cast<int>(result);
        return 1;
    }
    result &= 0x7F;
    // Bytes two to four add seven bits each. AC 02 gives 0x2C, then 2 << 7, together 300, and
    // returns 2.
    for (int i = 1; i < 4; ++i) {
        b = ReadByte(data);
        result |= (b & 0x7F) << (7 * i);
        if (b < 0x80) {
            value = static_cast<int>(result);
            return i + 1;
        }
    }
    b = ReadByte(data);
    // Only four bits are left to fill, so the shift drops the upper half of the fifth byte; the
    // tests below judge that half.
    result |= b << 28;
    value = static_cast<int>(result);
    // The varint ends here. A fifth byte of 08 to 0F sets bit 31, so such a value comes back as a
    // negative int from five bytes.
    if ((b & 0xF0) == 0) return 5;
    // A negative int is written as 64 bits in ten bytes, so its fifth byte has all four upper bits
    // set. For -1 the first four bytes give 0x0FFFFFFF and FF << 28 fills the rest.
    if ((b & 0xF0) != 0xF0) throw ByteSerializerOverflowException();
    // The sign-extended tail of a negative value: FF FF FF FF 01.
    if (Remaining(data) < 5) throw Vexo::IndexOutOfRangeError();
    const std::uint8_t* tail = data.data() + ReadOffset;
    if (tail[0] != 0xFF || tail[1] != 0xFF || tail[2] != 0xFF || tail[3] != 0xFF || tail[4] != 0x01) {
        throw ByteSerializerOverflowException();
    }
    ReadOffset += 5;
    return 10;
}

int ByteSerializer::TryReadUInt64Variant(Data data, std::uint64_t& value) {
    value = 0;
    // Nine bytes carry 63 bits; the tenth supplies only bit 63.
    for (int i = 0; i < 9; ++i) {
        const std::uint64_t b = ReadByte(data);
        value |= (b & 0x7F) << (7 * i);
        if (b < 0x80) return i + 1;
    }
    const std::uint64_t last = ReadByte(data);
    value |= (last & 1) << 63;
    return 10;
}

void ByteSerializer::ReadSkip(Data data) {
    std::int64_t skip = 0;
    // Relies on the wire type left by the last ReadToken, so it must run before another key is
    // read.
    switch (CurrentWireType) {
    case static_cast<int>(WireType::Variant):
        // Read as 64 bits because the field's declared width is unknown here; this also covers
        // ten-byte negative ints.
        ReadUInt64Variant(data);
        return;
    case static_cast<int>(WireType::Fixed64):
        skip = 8;
        break;
    case static_cast<int>(WireType::Length):
        skip = ReadInt32Variant(data);
        if (skip < 0) throw ByteSerializerException("Negative field length");
        break;
    case static_cast<int>(WireType::Fixed32):
        skip = 4;
        break;
    default:
        return;
    }
    // Checked against the whole data, not the block. A skip past BlockEnd is caught when
    // ReadEndSubItem finds the offset beyond the block's end.
    if (skip > Remaining(data)) ThrowEOF();
    ReadOffset += static_cast<int>(skip);
}

int ByteSerializer::ReadCount(Data data) {
    const int count = ReadInt32Variant(data);
    const std::int64_t limit =
        std::min<std::int64_t>(static_cast<std::int64_t>(data.size()), static_cast<std::int64_t>(BlockEnd));
    // With the block ending at 20 and the offset at 12, a count of 8 passes and 9 fails. Outside a
    // block BlockEnd is INT_MAX, so the data size sets the limit.
    if (count < 0 || count > limit - ReadOffset) ThrowListCount();
    return count;
}

std::optional<std::string> ByteSerializer::ReadString(Data data) {
    const int length = ReadInt32Variant(data);
    // Tested before the range check, which would reject this marker along with the other negative
    // lengths.
    if (length == -1) return std::nullopt;
    if (length < 0 || length > Remaining(data)) ThrowStringLength();
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()) + ReadOffset,
                                 static_cast<std::size_t>(length));
    ReadOffset += length;
    if (IsAscii(bytes) || Engine::Utf::IsValidUtf8(bytes)) return std::string(bytes);
    return Engine::Utf::Utf8Sanitize(bytes);
}

// ---- whole objects ----

bool ByteSerializer::TryLoad(const TypeInfo& type, std::shared_ptr<void>& result,
                             const std::string& fileName) {
    return SavedFile::Report(LoadFromFile(type, result, fileName));
}

namespace {

// Whole-object reads start from nothing; fewer than two bytes cannot hold a field.
LoadResult ParseObject(const ISerializer::TypeInfo& type, ISerializer::Bytes bytes, const std::string& what,
                       std::shared_ptr<void>& result) {
    if (bytes.size() < 2) return {LoadOutcome::Corrupt, what + " is too short to hold a record"};
    std::shared_ptr<void> loaded;
    LoadResult outcome = SavedFile::Classify(
        what, [&] { return loaded = ByteSerializer::Deserialize(bytes, type.id, nullptr); });
    // `result` changes only on success, so a failed parse leaves the caller's object in place.
    if (outcome.outcome == LoadOutcome::Loaded) result = std::move(loaded);
    return outcome;
}

// A record whose every field has its default value has no bytes, and an empty file reads as a
// damaged one: such a record leaves no file, and the next load makes the same default object.
void WriteRecordFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes, int count) {
    if (count > 0) {
        Vexo::Helpers::FileHelper::WriteAllBytes(fileName, bytes, count, 0);
        return;
    }
    std::error_code error;
    // A file that does not exist is not an error here; `error` is set only when the removal itself
    // fails.
    std::filesystem::remove(fileName, error);
    if (error) throw std::runtime_error("cannot remove " + fileName + ": " + error.message());
}

} // namespace

LoadResult ByteSerializer::LoadFromFile(const TypeInfo& type, std::shared_ptr<void>& result,
                                        const std::string& fileName) {
    const SavedFile::Content content = SavedFile::Read(fileName);
    // A failed read keeps its own outcome and is not parsed, so it is not mistaken for a corrupt
    // record.
    if (content.result.outcome != LoadOutcome::Loaded) return content.result;
    return ParseObject(type, Bytes(content.bytes), fileName + " (" + type.FullName() + ")", result);
}

bool ByteSerializer::TryLoad(const TypeInfo& type, std::shared_ptr<void>& result, Bytes bytes) {
    // No data gives false without a report, unlike data that is too short or corrupt.
    if (bytes.empty()) return false;
    return SavedFile::Report(ParseObject(type, bytes, "Binary data of " + type.FullName(), result));
}

bool ByteSerializer::Save(const TypeInfo& type, const std::shared_ptr<void>& object,
                          const std::string& fileName) {
    return SavedFile::Write(fileName, [&] {
        const void* target = object.get();
        if (target == nullptr) throw std::invalid_argument("there is no object to write");
        const std::type_index actual = RunTimeType(type, target);
        // Needed because Serialize passes over an unregistered type in silence; the zero count
        // would then make WriteRecordFile delete the existing file.
        if (!CanSerialize(actual))
            throw std::invalid_argument("the binary format has no record pair for " + type.FullName());
        Serialize(target, actual);
        // Straight from the shared buffer; the helper replaces the file crash-safe.
        WriteRecordFile(fileName, Buffer, WriteOffset);
    });
}

bool ByteSerializer::Save(const TypeInfo& /*type*/, Bytes bytes, const std::string& fileName) {
    return SavedFile::Write(fileName, [&] {
        Vexo::Helpers::FileHelper::WriteAllBytes(fileName,
                                                 std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    });
}

std::vector<std::uint8_t> ByteSerializer::SerializeObject(const TypeInfo& type,
                                                          const std::shared_ptr<void>& object) {
    const void* target = object.get();
    Serialize(target, RunTimeType(type, target));
    return ToArray();
}

std::shared_ptr<void> ByteSerializer::DeserializeObject(const TypeInfo& type, Bytes bytes) {
    // With no starting object, an unregistered type gives null.
    return Deserialize(bytes, type.id, nullptr);
}

std::shared_ptr<void> ByteSerializer::DeserializeObject(const TypeInfo& type, Bytes bytes,
                                                        std::shared_ptr<void> defaultValue) {
    return Deserialize(bytes, type.id, std::move(defaultValue));
}

std::optional<std::vector<std::uint8_t>> ByteSerializer::LoadFile(const TypeInfo& /*type*/,
                                                                  const std::string& fileName) {
    return SavedFile::Bytes(fileName);
}

std::shared_ptr<void> ByteSerializer::DeepClone(const TypeInfo& type, const std::shared_ptr<void>& object) {
    const void* target = object.get();
    // Has its own statement because it may move `target`, which the next line passes on.
    const std::type_index actual = RunTimeType(type, target);
    Serialize(target, actual);
    // A copy, so the read does not depend on the shared buffer. An unregistered type leaves it
    // empty, and the read then gives null.
    const std::vector<std::uint8_t> bytes = ToArray();
    return Deserialize(bytes, actual, nullptr);
}
