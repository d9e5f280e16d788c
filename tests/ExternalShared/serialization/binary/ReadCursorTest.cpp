// Reads through a ByteReadCursor against the same reads through the shared read position:
// every value, every failure (type and text) and the shared position left behind, after
// success or failure, must be the same. Programs of reads run over varints of every length,
// every cut of them, random bytes and block edges; whole records run over the seed corpus,
// its mutations and every cut.
#include "BinaryTestSupport.h"
#include "FuzzBody.h"
#include "TestRecords.h"

#include "ExternalShared/localisation/LanguageRecordPairs.h"
#include "ExternalShared/media/VertexHelperRecordPair.h"
#include "ExternalShared/serialization/ByteReadCursor.h"
#include "ExternalShared/serialization/ByteSerializerFields.h"
#include "ExternalShared/serialization/records/FrameworkRecordPairs.h"
#include "ExternalShared/serialization/records/MathRecordPairs.h"
#include "support/FuzzCorpus.h"

#include <bit>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

using namespace BinaryTest;
using S = ByteSerializer;
using F = ByteSerializerFields;

namespace {

// The values run from 0 without gaps, because the random test casts random() % kOps to an Op. A
// new operation needs a case in both RunShared and RunCursor and a higher kOps; with kOps left at
// 12 the random programs would not pick it.
enum class Op { Token, Int32, UInt16, UInt64, Int, Float, Bool, String, Start, End, Count, Skip };
constexpr int kOps = 12;

// The shared state a program begins from. The defaults mean the first byte, no block limit and
// wire type 0. Tests fill it by position, as in {0, blockEnd, 2}, so the order of the fields
// matters.
struct Start {
    int offset = 0;
    int blockEnd = INT_MAX;
    int wireType = 0;
};

// What a program of reads gave: each read's result, the failure and the shared position.
struct Outcome {
    // Results are kept as text so that reads of different types fit one list, compare with one
    // operator and print directly in a failure message.
    std::vector<std::string> values;
    std::string failure;
    int readOffset = 0;
    int blockEnd = 0;
    int wireType = 0;
    // Compares every field, so two runs that fail with the same error still differ if one of them
    // got further or left another position.
    bool operator==(const Outcome&) const = default;
};

// typeid on the reference gives the thrown object's real type, not std::exception, so two
// exceptions of different classes with the same text do not compare equal.
std::string Failure(const std::exception& e) { return std::string(typeid(e).name()) + ": " + e.what(); }

// Sets all three statics, so nothing left by an earlier run carries over. A cursor is built from
// the data alone, so this is also the way the start state reaches it.
void Begin(const Start& start) {
    S::ReadOffset = start.offset;
    S::BlockEnd = start.blockEnd;
    S::CurrentWireType = start.wireType;
}

// Called after success and after a caught failure alike, since the position left behind by a
// failed read is part of what is compared.
void End(Outcome& out) {
    out.readOffset = S::ReadOffset;
    out.blockEnd = S::BlockEnd;
    out.wireType = S::CurrentWireType;
}

// The quotes keep null apart from a string: a missing value gives null, an empty string gives ""
// and the word null gives "null".
std::string Text(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "null"; }

// The program through the primitives of the shared read position.
Outcome RunShared(const Bytes& bytes, const std::vector<Op>& program, const Start& start) {
    const S::Data d(bytes);
    Outcome out;
    Begin(start);
    // Tokens of the blocks still open, innermost last. Each End closes the most recent Start, as
    // nested blocks require.
    std::vector<MemoryOffset> blocks;
    try {
        for (const Op op : program) {
            switch (op) {
            case Op::Token:
                out.values.push_back(std::to_string(S::ReadToken(d)));
                break;
            case Op::Int32:
                out.values.push_back(std::to_string(S::ReadInt32Variant(d)));
                break;
            case Op::UInt16:
                out.values.push_back(std::to_string(S::ReadUInt16Variant(d)));
                break;
            case Op::UInt64:
                out.values.push_back(std::to_string(S::ReadUInt64Variant(d)));
                break;
            case Op::Int:
                out.values.push_back(std::to_string(S::ReadInt(d)));
                break;
            case Op::Float:
                // The float is compared by its bits. std::to_string on the float itself prints six
                // decimals, which would hide small differences and the payload of a NaN.
                out.values.push_back(std::to_string(std::bit_cast<std::uint32_t>(S::ReadFloat(d))));
                break;
            case Op::Bool:
                out.values.push_back(S::ReadBool(d) ? "true" : "false");
                break;
            case Op::String:
                out.values.push_back(Text(S::ReadString(d)));
                break;
            case Op::Start: {
                const MemoryOffset token = S::ReadStartSubItem(d);
                blocks.push_back(token);
                out.values.push_back(std::to_string(token.value) + "/" + std::to_string(token.length));
                break;
            }
            case Op::End:
                // A random program may hold an End with no open block. It is passed over here and
                // in RunCursor alike, so both runs stay in step and back() is not called on an
                // empty vector.
                if (blocks.empty()) break;
                S::ReadEndSubItem(blocks.back());
                blocks.pop_back();
                break;
            case Op::Count:
                out.values.push_back(std::to_string(S::ReadCount(d)));
                break;
            case Op::Skip:
                // A skip gives no value of its own. Its effect shows in the reads that follow and
                // in the final offset.
                S::ReadSkip(d);
                break;
            }
        }
    } catch (const std::exception& e) {
        // Values gathered before the throw stay in the outcome, so the comparison also covers how
        // many reads succeeded. Blocks still open are not closed, which leaves the shared block
        // end as the failing read left it.
        out.failure = Failure(e);
    }
    End(out);
    return out;
}

// The same program through a cursor, stored back at the end.
Outcome RunCursor(const Bytes& bytes, const std::vector<Op>& program, const Start& start) {
    Outcome out;
    Begin(start);
    // Must come after Begin: the cursor receives only the data, so it has to take its offset,
    // block end and wire type from the shared statics.
    ByteReadCursor c{S::Data(bytes)};
    std::vector<MemoryOffset> blocks;
    try {
        for (const Op op : program) {
            switch (op) {
            case Op::Token:
                out.values.push_back(std::to_string(c.ReadToken()));
                break;
            case Op::Int32:
                out.values.push_back(std::to_string(c.ReadInt32Variant()));
                break;
            case Op::UInt16:
                out.values.push_back(std::to_string(c.ReadUInt16Variant()));
                break;
            case Op::UInt64:
                out.values.push_back(std::to_string(c.ReadUInt64Variant()));
                break;
            case Op::Int:
                out.values.push_back(std::to_string(c.ReadInt()));
                break;
            case Op::Float:
                out.values.push_back(std::to_string(std::bit_cast<std::uint32_t>(c.ReadFloat())));
                break;
            case Op::Bool:
                out.values.push_back(c.ReadBool() ? "true" : "false");
                break;
            case Op::String: {
                // Into a target that holds text already, so a null string must clear it.
                std::optional<std::string> text = std::string("old text that is long enough for the heap");
                // The shared reader returns a new optional while the cursor writes into an
                // existing one. Starting from old text exposes a cursor that leaves any of it
                // behind.
                c.ReadString(text);
                out.values.push_back(Text(text));
                break;
            }
            case Op::Start: {
                const MemoryOffset token = c.ReadStartSubItem();
                blocks.push_back(token);
                out.values.push_back(std::to_string(token.value) + "/" + std::to_string(token.length));
                break;
            }
            case Op::End:
                if (blocks.empty()) break;
                c.ReadEndSubItem(blocks.back());
                blocks.pop_back();
                break;
            case Op::Count:
                out.values.push_back(std::to_string(c.ReadCount()));
                break;
            case Op::Skip:
                c.ReadSkip();
                break;
            }
        }
        // Reached only if no read threw. After a failure, End sees the statics as the cursor
        // itself left them, and these must still equal what the shared reader leaves.
        c.Store();
    } catch (const std::exception& e) {
        out.failure = Failure(e);
    }
    End(out);
    return out;
}

std::string Describe(const Outcome& o) {
    std::string text;
    for (const std::string& v : o.values)
        text += v + " ";
    return text + "| " + o.failure + " | at " + std::to_string(o.readOffset) + " end " +
           std::to_string(o.blockEnd) + " wire " + std::to_string(o.wireType);
}

// Each runner calls Begin itself, so the first run cannot influence the second. ASSERT_EQ returns
// from this helper only; a caller that wants to stop at the first difference has to check
// HasFailure().
void ExpectSame(const Bytes& bytes, const std::vector<Op>& program, const Start& start) {
    const Outcome shared = RunShared(bytes, program, start);
    const Outcome cursor = RunCursor(bytes, program, start);
    ASSERT_EQ(shared, cursor) << "bytes " << ToHex(bytes) << "\nshared " << Describe(shared) << "\ncursor "
                              << Describe(cursor);
}

// Writes seven bits per byte, lowest first, with the high bit set on all but the last. For 300 the
// first byte is 0xAC, the shift leaves 2, and the result is AC 02. Zero still gives one byte, and
// a value with bit 63 set takes ten.
Bytes Varint64(std::uint64_t v) {
    Bytes bytes;
    while (v >= 0x80) {
        bytes.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// Varints of every length, the 10-byte negative forms, and the broken ones.
std::vector<Bytes> VarintSamples() {
    std::vector<Bytes> samples;
    // Mostly pairs on either side of a length change: 127 takes one byte and 128 two, 16383 takes
    // two and 16384 three. Negative values are widened to 64 bits before the cast, so -1 becomes
    // nine FF bytes and 01.
    for (const std::int64_t v : std::initializer_list<std::int64_t>{
             0, 1, 127, 128, 255, 300, 16383, 16384, (1 << 21) - 1, 1 << 21, (1 << 28) - 1, 1 << 28, INT_MAX,
             -1, -2, INT_MIN, std::int64_t{1} << 35, INT64_MAX, INT64_MIN}) {
        samples.push_back(Varint64(static_cast<std::uint64_t>(v)));
    }
    // In the first form the fifth byte adds 0x10 << 28, which is one bit past 32. The second still
    // has its continuation bit set where the data stops. The ten-byte form ends in 02, which lands
    // one past bit 63. The run of eleven FF has no last byte, and 80 00 is zero written in two
    // bytes.
    for (const char* hex :
         {"80 80 80 80 10", "80 80 80 80 8F", "80 80 80 80 F0 FF FF FF FF 02", "FF FF FF FF 7F",
          "FF FF FF FF FF FF FF FF FF FF FF", "80 00", "FF 7F", "80 80 00"}) {
        samples.push_back(Hex(hex));
    }
    return samples;
}

// Int, Float, End and Skip are left out. The test over fixed bytes runs Int, Float and Skip, and
// End needs an open block to do anything.
const Op kSingles[] = {Op::Token, Op::Int32,  Op::UInt16, Op::UInt64,
                       Op::Bool,  Op::String, Op::Start,  Op::Count};

TEST(ReadCursorTest, VarintsOfEveryLengthAndEveryCut) {
    for (const Bytes& sample : VarintSamples()) {
        // Alone, cut at every byte, and followed by a one-byte value.
        for (std::size_t cut = 0; cut <= sample.size(); ++cut) {
            // Cut 0 is the empty input and the last cut is the whole sample. The Int32 after each
            // operation shows whether both readers consumed the same number of bytes.
            Bytes bytes(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(cut));
            for (const Op op : kSingles)
                ExpectSame(bytes, {op, Op::Int32}, {});
            // The extra byte completes a varint that was cut, or follows a whole one. With AC 02,
            // cut 1 becomes AC 05, which is 44 + 5 * 128 = 684, while cut 2 becomes 300 followed
            // by a separate 5.
            bytes.push_back(0x05);
            for (const Op op : kSingles)
                ExpectSame(bytes, {op, Op::Int32}, {});
        }
    }
}

TEST(ReadCursorTest, FixedValuesAndSkipsNearTheEnd) {
    const Bytes bytes = Hex("01 02 03 04 05 06 07 08 09 0A");
    // The last offset equals the size, so nothing is left to read there. From offset 7 on, fewer
    // than four bytes remain for a fixed value.
    for (int offset = 0; offset <= static_cast<int>(bytes.size()); ++offset) {
        for (const int wire : {0, 1, 2, 3, 4, 5, 7}) {
            // The wire type is set by hand because no key has been read yet, and the first Skip
            // has only this to tell it what kind of value to pass over. The second Skip follows a
            // Token, which sets its own.
            const Start start{offset, INT_MAX, wire};
            ExpectSame(bytes, {Op::Int, Op::Float, Op::Int}, start);
            ExpectSame(bytes, {Op::Skip, Op::Token, Op::Skip, Op::Int}, start);
        }
    }
}

// The outer block starts at offset 2 with length 6 and the inner one at offset 6 with length 2, so
// both end at offset 8. The key 10 follows there, then 0D with the four bytes of 1.0f at offsets
// 11 to 14.
TEST(ReadCursorTest, KeysAndBlocksAtBlockEdges) {
    // Nested blocks whose keys sit right at, before and past each block's end.
    const Bytes bytes = Hex("0A 06 08 01 12 02 08 02 10 03 0D 00 00 80 3F 00 00");
    // The first program walks the data as it is laid out, and the second skips values instead of
    // reading them. The last one takes the first three bytes as lengths 10, 6 and 8, giving blocks
    // that end at 11, 8 and 11, so the third reaches beyond the one around it.
    const std::vector<Op> programs[] = {
        {Op::Token, Op::Start, Op::Token, Op::Int32, Op::Token, Op::Start, Op::Token, Op::Int32, Op::Token,
         Op::End, Op::Token, Op::End, Op::Token, Op::Int32, Op::Token, Op::Float, Op::Token},
        {Op::Token, Op::Start, Op::Token, Op::Skip, Op::Token, Op::Skip, Op::Token, Op::End, Op::Token,
         Op::Skip},
        {Op::Token, Op::Start, Op::Token, Op::End},                     // left before its end
        {Op::Token, Op::Start, Op::Token, Op::Int, Op::Token, Op::End}, // read past its end
        {Op::Start, Op::Start, Op::Start, Op::Token, Op::End, Op::End, Op::End},
    };
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        const Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        for (const auto& program : programs) {
            // The limit is in force before the first read. 0 stops ahead of the first key, 8 is
            // where both nested blocks end, 9 lies between the key 10 and its value, and 15 is
            // just behind the float.
            for (const int blockEnd : {INT_MAX, 0, 1, 2, 8, 9, 15, 16}) {
                ExpectSame(part, program, {0, blockEnd, 2});
            }
        }
    }
}

TEST(ReadCursorTest, StringsOfEveryKind) {
    const char* const cases[] = {
        "00",                                                 // empty
        "03 61 62 63",                                        // ASCII
        "10 30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46", // past the short-string storage
        "02 C3 A9",                                           // valid UTF-8
        "03 61 FF 62",                                        // ill-formed: U+FFFD
        "02 E2 82",                                           // cut sequence
        "FF FF FF FF FF FF FF FF FF 01",                      // null
        "FE FF FF FF FF FF FF FF FF 01",                      // -2
        "05 61 62",                                           // longer than the data
    };
    for (const char* hex : cases) {
        const Bytes bytes = Hex(hex);
        ExpectSame(bytes, {Op::String, Op::Int32}, {});
        // With the block end at 1 the limit falls right after the first length byte, so any text
        // lies beyond it. The Token that follows then starts at or past the block end.
        ExpectSame(bytes, {Op::String, Op::Token}, {0, 1, 0});
    }
}

// Bytes whose values make varints of every length, keys, lengths and counts likely.
Bytes RandomBytes(std::mt19937& random) {
    // The length is 0 to 39, so empty input occurs as well.
    Bytes bytes(random() % 40);
    for (auto& b : bytes) {
        // The six kinds are equally likely. Small bytes serve as keys, lengths and counts: 0x08 to
        // 0x0F, for example, are the keys of field 1. Runs of 0xFF stretch a varint and 0x01 ends
        // it, so nine of the first and one of the second spell -1.
        switch (random() % 6) {
        case 0:
            b = static_cast<std::uint8_t>(random() % 0x10);
            break;
        case 1:
            b = 0xFF;
            break;
        case 2:
            b = static_cast<std::uint8_t>(0x80 | random());
            break;
        case 3:
            b = static_cast<std::uint8_t>(0xF0 | random());
            break;
        case 4:
            b = 0x01;
            break;
        default:
            b = static_cast<std::uint8_t>(random());
            break;
        }
    }
    return bytes;
}

TEST(ReadCursorTest, RandomProgramsOverRandomBytes) {
    // The seed is fixed, so each run of the test draws the same cases and a failure can be
    // repeated. Adding, removing or reordering a draw changes every case after it.
    std::mt19937 random(90210u);
    for (int run = 0; run < 30000; ++run) {
        const Bytes bytes = RandomBytes(random);
        std::vector<Op> program(1 + random() % 14);
        for (Op& op : program)
            op = static_cast<Op>(random() % kOps);
        Start start;
        // About a third of the runs begin in the middle of the data. The offset may equal the
        // size, and the block end may lie before the offset or up to two bytes past the data.
        if (random() % 3 == 0) {
            start.offset = static_cast<int>(random() % (bytes.size() + 1));
            start.blockEnd = static_cast<int>(random() % (bytes.size() + 3));
            start.wireType = static_cast<int>(random() % 8);
        }
        ExpectSame(bytes, program, start);
        // The assertion inside ExpectSame only leaves that function. Without this check one
        // difference would be reported again for thousands of later runs.
        if (HasFailure()) return;
    }
}

// ---- whole records ----

// The static-state reads of a float record, as every value pair read before cursors.
template <class T, int N, void (*Get)(const T&, float*), T (*Set)(const float*)>
T SharedFloats(T value, S::Data d) {
    // The value is unpacked into the array first, so a component whose field is absent keeps what
    // the caller passed in. ReadFloats then overwrites those it finds, and Set builds the result.
    float c[N];
    Get(value, c);
    MathRecordPairsDetail::ReadFloats<N>(c, d);
    return Set(c);
}
Engine::Vector3 SharedVector3(Engine::Vector3 v, S::Data d) {
    return SharedFloats<Engine::Vector3, 3, MathRecordPairsDetail::GetVector3,
                        MathRecordPairsDetail::SetVector3>(v, d);
}

// TestSprite's reader on the shared position only: the reference.
std::shared_ptr<TestSprite> SharedSprite(std::shared_ptr<TestSprite> v, S::Data d) {
    int field = S::ReadToken(d);
    // The sprite is made only once a first field has been seen, so reading no fields into a null
    // pointer returns null. A caller that passes an object gets that same object back.
    if (field > 0 && !v) v = std::make_shared<TestSprite>();
    while (field > 0) {
        switch (field) {
        case 1:
            v->Name = S::ReadString(d);
            break;
        case 2: {
            const MemoryOffset token = S::ReadStartSubItem(d);
            // Starts from a new zero vector and not from v->Position, so a second occurrence of
            // the field replaces the first instead of merging with it.
            v->Position = SharedVector3(Engine::Vector3(), d);
            // The token from the matching start has to come back here, so that reading goes on
            // under the limit of the enclosing block.
            S::ReadEndSubItem(token);
            break;
        }
        case 3:
            v->Scale = S::ReadFloat(d);
            break;
        case 4:
            v->Order = S::ReadInt32Variant(d);
            break;
        case 5:
            v->Visible = S::ReadBool(d);
            break;
        case 6: {
            // A new list for each occurrence of the field, so a repeated field replaces the
            // children read before. The frames below follow the same rule.
            v->Children = std::make_shared<std::vector<std::shared_ptr<TestSprite>>>();
            const MemoryOffset list = S::ReadStartSubItem(d);
            const int count = S::ReadCount(d);
            for (int i = 0; i < count; ++i) {
                const MemoryOffset token = S::ReadStartSubItem(d);
                auto child = std::make_shared<TestSprite>();
                // The result can be ignored because child is not null and is filled in place. An
                // empty block therefore gives a default sprite, not a null entry.
                SharedSprite(child, d);
                S::ReadEndSubItem(token);
                v->Children->push_back(child);
            }
            S::ReadEndSubItem(list);
            break;
        }
        case 7: {
            v->Frames = std::make_shared<std::vector<int>>();
            const MemoryOffset list = S::ReadStartSubItem(d);
            const int count = S::ReadCount(d);
            for (int i = 0; i < count; ++i)
                v->Frames->push_back(S::ReadInt32Variant(d));
            S::ReadEndSubItem(list);
            break;
        }
        default:
            // An unknown field has to be passed over before the next key is read; otherwise its
            // value would be taken for a key.
            S::ReadSkip(d);
            break;
        }
        field = S::ReadToken(d);
    }
    return v;
}

// The same record through the cursor helpers.
struct CursorSpriteExtension {
    // F::ReadFields supplies the loop over keys and calls ReadField for each one. The field
    // numbers and the replace-or-keep behaviour must match SharedSprite, or the comparison would
    // report a difference that is not the cursor's.
    static std::shared_ptr<TestSprite> FromBSArray(std::shared_ptr<TestSprite> v, S::Data d) {
        return F::ReadFields<CursorSpriteExtension>(std::move(v), d);
    }
    // Returns true when it has consumed the field's value. For an unknown field it returns false
    // with the value still unread, which leaves passing over it to the caller.
    static bool ReadField(TestSprite& v, int field, ByteReadCursor& c) {
        switch (field) {
        case 1:
            c.ReadString(v.Name);
            return true;
        case 2:
            v.Position = F::ReadValueRecord<Vector3Extension, Engine::Vector3>(c);
            return true;
        case 3:
            v.Scale = c.ReadFloat();
            return true;
        case 4:
            v.Order = c.ReadInt32Variant();
            return true;
        case 5:
            v.Visible = c.ReadBool();
            return true;
        case 6:
            v.Children = std::make_shared<std::vector<std::shared_ptr<TestSprite>>>();
            // The children go through this same struct, so nested sprites are read by the cursor
            // too and not by the pair from the test records.
            F::ReadRecordList<CursorSpriteExtension>(c, *v.Children);
            return true;
        case 7:
            v.Frames = std::make_shared<std::vector<int>>();
            F::ReadIntList(c, *v.Frames);
            return true;
        default:
            return false;
        }
    }
};

struct RecordOutcome {
    // Tells a reader that returned null from one that returned a sprite whose written form is
    // empty; written alone would be the same for both.
    bool made = false;
    Bytes written;
    std::string failure;
    int readOffset = 0;
    int blockEnd = 0;
    int wireType = 0;
    bool operator==(const RecordOutcome&) const = default;
};

template <class Read> RecordOutcome ReadRecord(const Bytes& bytes, Read&& read) {
    RecordOutcome out;
    S::InitializeRead();
    // Set explicitly so that the second reader does not start with the wire type the first one
    // left, which would show up as a difference when the data holds no key.
    S::CurrentWireType = 0;
    try {
        const std::shared_ptr<TestSprite> sprite = read(S::Data(bytes));
        out.made = sprite != nullptr;
        // Taken before the writer runs, so the outcome holds the position the reader left,
        // whatever writing does to the shared state.
        out.readOffset = S::ReadOffset;
        out.blockEnd = S::BlockEnd;
        out.wireType = S::CurrentWireType;
        // Every field the reader stored shows in the written bytes.
        if (sprite) out.written = Written([&] { TestSpriteExtension::ToBSArray(*sprite); });
        return out;
    } catch (const std::exception& e) {
        out.failure = Failure(e);
    }
    // Reached only through the catch. If the reader threw, made stays false and written stays
    // empty, leaving the failure text and the position to be compared.
    out.readOffset = S::ReadOffset;
    out.blockEnd = S::BlockEnd;
    out.wireType = S::CurrentWireType;
    return out;
}

// Both readers start from a null pointer, so whether and when each creates the object is compared
// as well.
void ExpectSameRecord(const Bytes& bytes) {
    const RecordOutcome shared = ReadRecord(bytes, [](S::Data d) { return SharedSprite(nullptr, d); });
    const RecordOutcome cursor =
        ReadRecord(bytes, [](S::Data d) { return CursorSpriteExtension::FromBSArray(nullptr, d); });
    ASSERT_EQ(shared, cursor) << "bytes " << ToHex(bytes) << "\nshared " << shared.failure << " at "
                              << shared.readOffset << "\ncursor " << cursor.failure << " at "
                              << cursor.readOffset;
}

std::vector<Bytes> SpriteSeeds() {
    std::vector<Bytes> seeds;
    for (const Bytes& seed : TestSupport::FuzzCorpusSeeds("byte_serializer")) {
        // The selector byte stays on these seeds, which guarantees that each holds at least one
        // byte. Both tests that use the list drop it before reading.
        if (!seed.empty() && seed[0] == BinaryFuzz::SelectTestSprite) seeds.push_back(seed);
    }
    // A sprite with every field, children of its own and frames, written by the pair.
    TestSprite sprite;
    sprite.Name = "h\xC3\xA9ro with a name longer than sixteen bytes";
    sprite.Position = {1.0f, 0.0f, -2.5f};
    sprite.Scale = 0.25f;
    sprite.Order = -7;
    sprite.Visible = true;
    sprite.Children = std::make_shared<std::vector<std::shared_ptr<TestSprite>>>();
    for (int i = 0; i < 3; ++i) {
        auto child = std::make_shared<TestSprite>();
        child->Order = 300 * i;
        child->Position = {0.0f, static_cast<float>(i), 0.0f};
        // The middle child is stored as null. The first has order 0 and a zero position, so it
        // differs in no set field from an untouched sprite with zero defaults; the last has order
        // 600 and position (0, 2, 0).
        sprite.Children->push_back(i == 1 ? nullptr : child);
    }
    // The frames mix varint lengths: one byte for 1 and 0, two for 300, three for 70000 and the
    // long negative form for -1.
    sprite.Frames = std::make_shared<std::vector<int>>(std::vector<int>{1, 300, -1, 0, 70000});
    Bytes written = Written([&] { TestSpriteExtension::ToBSArray(sprite); });
    // Puts the record into the same form as the corpus seeds, since the callers remove the first
    // byte of every entry.
    written.insert(written.begin(), BinaryFuzz::SelectTestSprite);
    seeds.push_back(written);
    return seeds;
}

TEST(ReadCursorTest, RecordsLikeTheSharedReaderOnEveryCut) {
    for (const Bytes& seed : SpriteSeeds()) {
        const Bytes record(seed.begin() + 1, seed.end());
        // Includes the empty record and the complete one, so the end of the data falls once at
        // each possible place, inside keys, lengths, text and nested blocks.
        for (std::size_t cut = 0; cut <= record.size(); ++cut) {
            ExpectSameRecord(Bytes(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(cut)));
            if (HasFailure()) return;
        }
    }
}

TEST(ReadCursorTest, RecordsLikeTheSharedReaderOnMutations) {
    std::mt19937 random(4711u);
    for (const Bytes& seed : SpriteSeeds()) {
        for (int run = 0; run < 2000; ++run) {
            const Bytes mutated = Mutate(seed, random);
            // The selector is present while mutating and dropped here, whatever it has become,
            // because both readers take the bytes as a sprite directly.
            ExpectSameRecord(Bytes(mutated.begin() + 1, mutated.end()));
            if (HasFailure()) return;
        }
    }
}

// The value pairs read through their cursor form now; the fields absent from the data keep
// the start value, which is not zero here.
template <class T, int N, void (*Get)(const T&, float*), T (*Set)(const float*), class Pair>
void ExpectFloatPairLikeShared(std::mt19937& random) {
    float components[N];
    for (float& c : components)
        c = 7.5f;
    const T start = Set(components);
    for (int run = 0; run < 3000; ++run) {
        // Float fields 1..N+1 in mostly rising order, an unknown field now and then, cut anywhere.
        Bytes bytes;
        // Between 0 and N + 2 fields. For a Vector3 that is up to five, so the rising numbers can
        // run on to fields 4 and 5, which it does not have.
        const int fields = static_cast<int>(random() % (N + 3));
        for (int i = 0; i < fields; ++i) {
            const int field = random() % 4 == 0 ? 1 + static_cast<int>(random() % (N + 1)) : 1 + i;
            // About one field in eight is written with wire type 0 where a float uses 5, so known
            // fields also arrive with the wrong kind of value.
            const int wire = random() % 8 == 0 ? 0 : 5;
            // The key is the field number shifted by three with the wire type in the low bits:
            // field 2 as a float gives 2 << 3 | 5 = 0x15.
            for (const std::uint8_t b : Varint64(static_cast<std::uint64_t>(field << 3 | wire)))
                bytes.push_back(b);
            const int valueBytes = wire == 5 ? 4 : 1;
            for (int k = 0; k < valueBytes; ++k)
                bytes.push_back(static_cast<std::uint8_t>(random()));
            // Clearing the high bit makes the single byte a complete varint. With the bit set, the
            // value would run on into the next key.
            if (wire == 0) bytes.back() &= 0x7F;
        }
        // The new size is less than the old one, so a cut removes at least one byte and may remove
        // all of them.
        if (!bytes.empty() && random() % 3 == 0) bytes.resize(random() % bytes.size());
        const auto run1 = [&](auto&& read) {
            S::InitializeRead();
            std::string failure;
            // Assigned only if the read returns. After a failure the start value is compared, so
            // the failure text and the position carry the result.
            T value = start;
            try {
                value = read(S::Data(bytes));
            } catch (const std::exception& e) {
                failure = Failure(e);
            }
            float out[N];
            Get(value, out);
            Bytes bits(sizeof(out));
            // Random bytes can form a NaN, which is unequal even to itself. Comparing the raw
            // bytes avoids that and also tells 0.0f from -0.0f.
            std::memcpy(bits.data(), out, sizeof(out));
            return std::make_tuple(bits, failure, S::ReadOffset, S::BlockEnd, S::CurrentWireType);
        };
        const auto shared = run1([&](S::Data d) { return SharedFloats<T, N, Get, Set>(start, d); });
        const auto cursor = run1([&](S::Data d) { return Pair::FromBSArray(start, d); });
        ASSERT_EQ(shared, cursor) << ToHex(bytes);
    }
}

TEST(ReadCursorTest, FloatValuePairsLikeTheSharedReader) {
    using namespace MathRecordPairsDetail;
    std::mt19937 random(1234u);
    ExpectFloatPairLikeShared<Engine::Vector2, 2, GetVector2, SetVector2, Vector2Extension>(random);
    ExpectFloatPairLikeShared<Engine::Vector3, 3, GetVector3, SetVector3, Vector3Extension>(random);
    ExpectFloatPairLikeShared<Engine::Rect, 4, GetRect, SetRect, RectExtension>(random);
    ExpectFloatPairLikeShared<Engine::Quaternion, 4, GetQuaternion, SetQuaternion, QuaternionExtension>(
        random);
}

TEST(ReadCursorTest, MatrixAndBoundsReadAsBefore) {
    // Columns run down: fields 1, 6, 11 and 16 are the diagonal.
    const Bytes matrix = Hex("0D 00 00 80 3F 35 00 00 80 3F 5D 00 00 80 3F 85 01 00 00 80 3F");
    S::InitializeRead();
    const Engine::Matrix4x4 identity = Matrix4x4Extension::FromBSArray(Engine::Matrix4x4(), matrix);
    // Field n lands in values[n - 1], so the diagonal sits at indexes 0, 5, 10 and 15, the
    // multiples of five.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(identity.values[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    EXPECT_EQ(S::ReadOffset, static_cast<int>(matrix.size()));

    // Field 1 is a block of five bytes that sets only x to 1. Field 2 is another that sets only
    // component 3, to -2. The start values of 5 and 6 would show in the other components if they
    // were carried over.
    const Bytes bounds = Hex("0A 05 0D 00 00 80 3F 12 05 1D 00 00 00 C0");
    S::InitializeRead();
    Engine::Bounds start;
    start.center = {5, 5, 5};
    start.extents = {6, 6, 6};
    const Engine::Bounds b = BoundsExtension::FromBSArray(start, bounds);
    EXPECT_EQ(b.center, Engine::Vector3(1, 0, 0)); // a member starts from zero
    EXPECT_EQ(b.extents, Engine::Vector3(0, 0, -2));
    EXPECT_EQ(S::ReadOffset, static_cast<int>(bounds.size()));
    // After the last nested block has been closed, the limit must be back to none.
    EXPECT_EQ(S::BlockEnd, INT_MAX);

    // A member block cut short fails where the shared reader fails.
    const Bytes cut = Hex("0A 05 0D 00 00 80");
    S::InitializeRead();
    EXPECT_THROW(BoundsExtension::FromBSArray(Engine::Bounds(), cut), ByteSerializerException);
}

// ---- the framework's own pairs against their shared-position readers ----

// Member, record and list reads as they were on the shared position (frozen copies, so the
// reference does not run the code it checks).
template <class Pair, class T> T SharedValueRecord(S::Data d) {
    // The value inside starts from zero, and the token is handed back afterwards to leave the
    // nested block. The reader called in between sees only the shared position and needs no
    // knowledge of the nesting.
    const MemoryOffset token = S::ReadStartSubItem(d);
    T value = Pair::FromBSArray(F::ZeroValue<T>(), d);
    S::ReadEndSubItem(token);
    return value;
}
template <class Pair, class T> std::shared_ptr<T> SharedRecord(S::Data d) {
    const MemoryOffset token = S::ReadStartSubItem(d);
    // Created before reading, so an empty block gives a default object and not null. That is also
    // why the result of FromBSArray can be ignored.
    auto value = std::make_shared<T>();
    Pair::FromBSArray(value, d);
    S::ReadEndSubItem(token);
    return value;
}
template <class List, class ReadElement> void SharedList(S::Data d, List& list, ReadElement&& readElement) {
    const MemoryOffset token = S::ReadStartSubItem(d);
    const int count = S::ReadCount(d);
    // Chosen at compile time: lists with MakeLargerThan are filled through Buffer by index, the
    // others through push_back.
    if constexpr (requires { list.MakeLargerThan(count); }) {
        list.Length = 0;
        list.MakeLargerThan(count);
        for (int i = 0; i < count; ++i)
            list.Buffer[i] = readElement(d);
        // Set only after every element has been read, so an element that throws does not leave the
        // list claiming count entries.
        list.Length = count;
    } else {
        list.clear();
        list.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            list.push_back(readElement(d));
    }
    S::ReadEndSubItem(token);
}

// Gives the plain function the FromBSArray shape that SharedValueRecord expects of its Pair
// argument.
struct SharedVector3Pair {
    static Engine::Vector3 FromBSArray(Engine::Vector3 v, S::Data d) { return SharedVector3(v, d); }
};
struct SharedVector2Pair {
    static Engine::Vector2 FromBSArray(Engine::Vector2 v, S::Data d) {
        return SharedFloats<Engine::Vector2, 2, MathRecordPairsDetail::GetVector2,
                            MathRecordPairsDetail::SetVector2>(v, d);
    }
};

// Uses the form of F::ReadFields that takes a callback, so each value is read through the static
// functions and not through a cursor. Returning false marks a field this record does not know. The
// readers below are built the same way.
struct SharedEditorReference {
    static std::shared_ptr<EditorFileReference> FromBSArray(std::shared_ptr<EditorFileReference> value,
                                                            S::Data d) {
        return F::ReadFields(std::move(value), d, [d](EditorFileReference& record, int field) {
            switch (field) {
            case 1:
                record.Name = S::ReadString(d);
                return true;
            case 2:
                record.Path = S::ReadString(d);
                return true;
            case 3:
                record.GUID = S::ReadString(d);
                return true;
            case 4:
                record.LocalIdentifier = S::ReadInt32Variant(d);
                return true;
            default:
                return false;
            }
        });
    }
};

// The field numbers 10, 20 and 30 must stay as they are in the data. Keys from field 16 on take
// two bytes: 20 << 3 | 2 = 162, written A2 01. Each occurrence of a field starts a new list.
struct SharedVertexHelper {
    static std::shared_ptr<Vexo::Helpers::VertexHelper>
    FromBSArray(std::shared_ptr<Vexo::Helpers::VertexHelper> value, S::Data d) {
        return F::ReadFields(std::move(value), d, [d](Vexo::Helpers::VertexHelper& record, int field) {
            switch (field) {
            case 10:
                record.m_Positions = std::make_shared<VaryingVector3List>();
                SharedList(d, *record.m_Positions, SharedValueRecord<SharedVector3Pair, Engine::Vector3>);
                return true;
            case 20:
                record.m_Uv0S = std::make_shared<VaryingVector2List>();
                SharedList(d, *record.m_Uv0S, SharedValueRecord<SharedVector2Pair, Engine::Vector2>);
                return true;
            case 30:
                record.m_Indicies = std::make_shared<VaryingIntList>();
                SharedList(d, *record.m_Indicies, S::ReadInt32Variant);
                return true;
            default:
                return false;
            }
        });
    }
};

struct SharedEntryText {
    static std::shared_ptr<LanguangeEntryText> FromBSArray(std::shared_ptr<LanguangeEntryText> value,
                                                           S::Data d) {
        return F::ReadFields(std::move(value), d, [d](LanguangeEntryText& record, int field) {
            switch (field) {
            case 1:
                record.Text = S::ReadString(d);
                return true;
            case 3:
                // emplace() replaces any list already there with an empty one, so a list present
                // without entries remains distinct from an absent one.
                record.Targets.emplace();
                SharedList(d, *record.Targets, S::ReadString);
                return true;
            default:
                return false;
            }
        });
    }
};

struct SharedEntry {
    static std::shared_ptr<LanguageEntry> FromBSArray(std::shared_ptr<LanguageEntry> value, S::Data d) {
        return F::ReadFields(std::move(value), d, [d](LanguageEntry& record, int field) {
            switch (field) {
            case 1:
                record.Language = S::ReadString(d);
                return true;
            case 2:
                record.ID = S::ReadString(d);
                return true;
            case 3:
                record.PlatformDependentTexts.emplace();
                // Nests the shared readers: each list element is a block read by SharedEntryText,
                // so the pair under test takes no part in the reference.
                SharedList(d, *record.PlatformDependentTexts,
                           SharedRecord<SharedEntryText, LanguangeEntryText>);
                return true;
            default:
                return false;
            }
        });
    }
};

struct SharedLanguageManager {
    static std::shared_ptr<LanguageManager> FromBSArray(std::shared_ptr<LanguageManager> value, S::Data d) {
        return F::ReadFields(std::move(value), d, [d](LanguageManager& record, int field) {
            if (field != 1) return false;
            // Entries is passed directly, without creating a list first, because SharedList
            // empties its target before filling it.
            SharedList(d, record.Entries, SharedRecord<SharedEntry, LanguageEntry>);
            return true;
        });
    }
};

// Reads `bytes` with the shared reader and with the pair, and compares what each left: the
// bytes the pair's writer makes of the result, the failure and the shared position.
template <class T, class Shared, class Pair> void ExpectPairLikeShared(const Bytes& bytes) {
    const auto read = [&](auto&& fromBytes) {
        RecordOutcome out;
        S::InitializeRead();
        S::CurrentWireType = 0;
        std::shared_ptr<T> value;
        try {
            // The pointer is assigned only on success, so after a throw made is false and a
            // half-read object is not compared.
            value = fromBytes(S::Data(bytes));
        } catch (const std::exception& e) {
            out.failure = Failure(e);
        }
        out.readOffset = S::ReadOffset;
        out.blockEnd = S::BlockEnd;
        out.wireType = S::CurrentWireType;
        out.made = value != nullptr;
        // Both results go through the same writer, so a difference in the bytes comes from
        // reading. The position has already been saved above, before the writer runs.
        if (value) out.written = Written([&] { Pair::ToBSArray(*value); });
        return out;
    };
    const RecordOutcome shared = read([](S::Data d) { return Shared::FromBSArray(nullptr, d); });
    const RecordOutcome cursor = read([](S::Data d) { return Pair::FromBSArray(nullptr, d); });
    ASSERT_EQ(shared, cursor) << typeid(T).name() << " bytes " << ToHex(bytes) << "\nshared "
                              << shared.failure << " at " << shared.readOffset << "\ncursor "
                              << cursor.failure << " at " << cursor.readOffset;
}

// Every cut of each sample and mutations of it.
template <class T, class Shared, class Pair>
void ExpectPairLikeSharedOn(const std::vector<Bytes>& samples, std::mt19937& random) {
    for (const Bytes& sample : samples) {
        for (std::size_t cut = 0; cut <= sample.size(); ++cut) {
            ExpectPairLikeShared<T, Shared, Pair>(
                Bytes(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(cut)));
        }
        for (int run = 0; run < 1500; ++run) {
            Bytes withSelector = sample;
            // A placeholder in the selector's place, so Mutate gets the same layout as a corpus
            // seed and at least one byte. It is removed again before the record is read.
            withSelector.insert(withSelector.begin(), 0);
            const Bytes mutated = Mutate(withSelector, random);
            ExpectPairLikeShared<T, Shared, Pair>(Bytes(mutated.begin() + 1, mutated.end()));
        }
    }
}

std::vector<Bytes> SeedsOf(std::uint8_t selector) {
    std::vector<Bytes> seeds;
    for (const Bytes& seed : TestSupport::FuzzCorpusSeeds("byte_serializer")) {
        // Removes the selector, unlike SpriteSeeds. The byte must match exactly here, whereas the
        // fuzz body takes it modulo the number of types.
        if (!seed.empty() && seed[0] == selector) seeds.emplace_back(seed.begin() + 1, seed.end());
    }
    return seeds;
}

TEST(ReadCursorTest, FrameworkPairsLikeTheSharedReader) {
    std::mt19937 random(31337u);
    const std::vector<Bytes> references = SeedsOf(BinaryFuzz::SelectEditorFileReference);
    // With no samples the loops below would compare nothing and the test would still pass.
    ASSERT_FALSE(references.empty());
    ExpectPairLikeSharedOn<EditorFileReference, SharedEditorReference, EditorFileReferenceExtension>(
        references, random);
    const std::vector<Bytes> meshes = SeedsOf(BinaryFuzz::SelectVertexHelper);
    ASSERT_FALSE(meshes.empty());
    ExpectPairLikeSharedOn<Vexo::Helpers::VertexHelper, SharedVertexHelper,
                           Vexo::Helpers::VertexHelperExtension>(meshes, random);
}

TEST(ReadCursorTest, LanguageTablePairsLikeTheSharedReader) {
    LanguageManager table;
    for (int i = 0; i < 3; ++i) {
        auto entry = std::make_shared<LanguageEntry>();
        // The three entries cover present and missing values: the second has no language and the
        // third has no text. Every text also gets a target list with a name, a null and an empty
        // string.
        entry->Language = i == 1 ? std::optional<std::string>() : std::optional<std::string>("English");
        entry->ID = "KEY_" + std::to_string(i);
        entry->PlatformDependentTexts.emplace();
        auto text = std::make_shared<LanguangeEntryText>();
        text->Text = i == 2 ? std::optional<std::string>() : std::optional<std::string>("Caf\xC3\xA9 {0}");
        text->Targets = LanguangeEntryText::TargetList{std::string("Android"), std::nullopt, std::string("")};
        entry->PlatformDependentTexts->push_back(text);
        // Null elements are added to the inner list here and to the outer one after the loop, so
        // the bytes also contain whatever the writer produces for them.
        entry->PlatformDependentTexts->push_back(nullptr);
        table.Entries.push_back(entry);
    }
    table.Entries.push_back(nullptr);
    const Bytes bytes = Written([&] { LanguageManagerExtension::ToBSArray(table); });
    std::mt19937 random(2718u);
    ExpectPairLikeSharedOn<LanguageManager, SharedLanguageManager, LanguageManagerExtension>({bytes}, random);
}

} // namespace
