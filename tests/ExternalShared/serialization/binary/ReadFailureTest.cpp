// Corrupt bytes at the level of the primitives: each gives its failure, never a wild read.
#include "BinaryTestSupport.h"
#include "TestRecords.h"

#include "ExternalShared/collections/VaryingLists.h"
#include "ExternalShared/serialization/ByteSerializerFields.h"
#include "ExternalShared/serialization/records/FrameworkRecordPairs.h"
#include "tests/support/CountingAllocator.h"

#include <functional>

using namespace BinaryTest;
using S = ByteSerializer;
using F = ByteSerializerFields;

namespace {

// Each kind stands for a way a read can end. EndOfData, Overflow and OutOfRange each arrive as an
// exception type of their own, while Decoding and SubMessage share ByteSerializerException and are
// told apart by the message text.
enum class ReadFailure { EndOfData, Overflow, OutOfRange, Decoding, SubMessage };

struct ReadFailureCase {
    const char* name;
    const char* bytes;
    // Takes only the data, because the read position is static in ByteSerializer; a case that
    // calls two readers in a row therefore carries on where the first one stopped.
    std::function<void(S::Data)> read;
    ReadFailure failure;
};

// Starts at the block length, not at a key, so a case whose bytes begin with a key has to call
// ReadToken first.
void ReadPositionList(S::Data d) {
    VaryingVector3List list;
    F::ReadRecordList<Vector3Extension>(d, list);
}

// The varint rows turn on the fifth byte. Four bytes carry 28 bits, so the fifth may add only four
// more: 10 would set bit 32. A negative int is sign-extended to ten bytes, so its fifth byte needs
// the top nibble F and its tail must be FF FF FF FF 01. In the huge list, FF FF FF FF 03 is a
// count of 1073741823 with one byte left in the block.
const ReadFailureCase kReadFailureCases[] = {
    {"byte past the end", "", [](S::Data d) { S::ReadByte(d); }, ReadFailure::EndOfData},
    {"varint cut after its first byte", "96", [](S::Data d) { S::ReadInt32Variant(d); },
     ReadFailure::EndOfData},
    {"64-bit varint cut", "FF FF FF", [](S::Data d) { S::ReadUInt64Variant(d); }, ReadFailure::EndOfData},
    {"fifth varint byte out of range", "80 80 80 80 10", [](S::Data d) { S::ReadInt32Variant(d); },
     ReadFailure::Overflow},
    {"fifth varint byte with a wrong top nibble", "80 80 80 80 8F", [](S::Data d) { S::ReadInt32Variant(d); },
     ReadFailure::Overflow},
    {"negative varint with a wrong tail", "80 80 80 80 F0 FF FF FF FF 02",
     [](S::Data d) { S::ReadInt32Variant(d); }, ReadFailure::Overflow},
    {"negative varint with its tail missing", "80 80 80 80 F0 FF FF",
     [](S::Data d) { S::ReadInt32Variant(d); }, ReadFailure::OutOfRange},
    {"int with three bytes", "01 02 03", [](S::Data d) { S::ReadInt(d); }, ReadFailure::EndOfData},
    {"float with one byte", "01", [](S::Data d) { S::ReadFloat(d); }, ReadFailure::EndOfData},
    {"string longer than the data", "05 61 62", [](S::Data d) { S::ReadString(d); }, ReadFailure::Decoding},
    {"string length -2", "FE FF FF FF FF FF FF FF FF 01", [](S::Data d) { S::ReadString(d); },
     ReadFailure::Decoding},
    {"block longer than the data", "05 01", [](S::Data d) { S::ReadStartSubItem(d); }, ReadFailure::Decoding},
    {"block longer than its enclosing block", "02 03 01 02 03",
     [](S::Data d) {
         // Length 2 makes the block 03 01. The inner length 3 then has one byte left in that
         // block, although three bytes remain in the data, so only a check against the enclosing
         // block catches it.
         S::ReadStartSubItem(d);
         S::ReadStartSubItem(d);
     },
     ReadFailure::Decoding},
    {"negative block length", "FF FF FF FF FF FF FF FF FF 01", [](S::Data d) { S::ReadStartSubItem(d); },
     ReadFailure::Decoding},
    {"list count beyond the bytes in its block", "03 05 00 00", ReadPositionList, ReadFailure::Decoding},
    {"huge list count allocates nothing", "06 FF FF FF FF 03 00", ReadPositionList, ReadFailure::Decoding},
    {"negative list count", "0B FF FF FF FF FF FF FF FF FF 01 00", ReadPositionList, ReadFailure::Decoding},
    {"skipped length field past the end", "3A 05 01",
     [](S::Data d) {
         // 3A is 7 * 8 + 2, field 7 with a length. ReadToken must come first, since ReadSkip goes
         // by the wire type of the key just read; the length asks for 5 bytes and 1 is there.
         S::ReadToken(d);
         S::ReadSkip(d);
     },
     ReadFailure::EndOfData},
    {"skipped fixed 64 past the end", "31 01 02 03",
     [](S::Data d) {
         // 31 is 6 * 8 + 1, field 6 as a fixed 64-bit value, with 3 of its 8 bytes present.
         S::ReadToken(d);
         S::ReadSkip(d);
     },
     ReadFailure::EndOfData},
    {"nested record ends before its declared length", "0A 04 20 05 00 00 20 06",
     [](S::Data d) {
         // The block holds 20 05 00 00. Field 4 reads as 5, then the key 0 ends the record with a
         // byte of the block still unread.
         S::ReadToken(d);
         F::ReadRecord<EditorFileReferenceExtension, EditorFileReference>(d);
     },
     ReadFailure::SubMessage},
    {"nested value overruns its block", "0A 02 0A 03 61 62 63",
     [](S::Data d) {
         // The block is only 0A 03, yet the string's three bytes do exist in the data. The string
         // read itself therefore passes, and the mismatch shows when the record's end is compared
         // with the block's.
         S::ReadToken(d);
         F::ReadRecord<EditorFileReferenceExtension, EditorFileReference>(d);
     },
     ReadFailure::SubMessage},
    {"list element overruns its block", "52 03 01 05 0D 00 00 80 3F",
     [](S::Data d) {
         // After the count 1 and the element length 5, the list's block has one byte left, though
         // the data holds all five.
         S::ReadToken(d);
         ReadPositionList(d);
     },
     ReadFailure::Decoding},
};

class ReadFailureTest : public BinaryFormatTest, public ::testing::WithParamInterface<ReadFailureCase> {};

TEST_P(ReadFailureTest, FailsWithItsKind) {
    const ReadFailureCase& c = GetParam();
    const Bytes bytes = Hex(c.bytes);
    // The read position is shared static state, and a failing case leaves it in the middle of its
    // bytes, so it has to be reset before the next read.
    S::InitializeRead();
    // Opened after the hex is decoded, so that the test's own buffer is not counted. The handlers
    // below run inside the scope, so what they allocate counts towards the limit.
    TestSupport::AllocationScope allocations;
    try {
        c.read(bytes);
        // FAIL returns from the test at once, so the allocation check at the end is reached only
        // after a caught failure.
        FAIL() << "no failure";
    } catch (const ByteSerializerEndOfDataException& e) {
        EXPECT_EQ(c.failure, ReadFailure::EndOfData);
        EXPECT_STREQ(e.what(), "End of File reached while trying to read byte!");
    } catch (const ByteSerializerOverflowException&) {
        EXPECT_EQ(c.failure, ReadFailure::Overflow);
    } catch (const ByteSerializerException& e) {
        // The text is the only thing that separates the two kinds here; if its wording changed,
        // the SubMessage cases would fall into the Decoding branch and fail.
        if (std::string(e.what()) == "Sub-message not read entirely") {
            EXPECT_EQ(c.failure, ReadFailure::SubMessage);
        } else {
            EXPECT_EQ(c.failure, ReadFailure::Decoding) << e.what();
        }
    } catch (const Vexo::IndexOutOfRangeError&) {
        EXPECT_EQ(c.failure, ReadFailure::OutOfRange);
    }
    // The failure is found before anything is made for the corrupt part (a list block makes
    // only its empty list, a record only its object).
    EXPECT_LE(allocations.Count(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Corrupt, ReadFailureTest, ::testing::ValuesIn(kReadFailureCases), CaseName());

using RecordEndTest = BinaryFormatTest;

TEST_F(RecordEndTest, KeysThatEndARecord) {
    // Record loops run while the field is above 0, so all three results stop them. The ten bytes
    // from F8 to 01 are the key -8, which is field -1. The last byte, 20, would be a key for field
    // 4, but no value can follow it.
    const Bytes bytes = Hex("00 F8 FF FF FF FF FF FF FF FF 01 20");
    S::InitializeRead();
    EXPECT_EQ(S::ReadToken(bytes), -1); // the key 0
    EXPECT_LT(S::ReadToken(bytes), 0);  // a negative field number
    EXPECT_EQ(S::ReadToken(bytes), 0);  // a single byte left
}

TEST_F(RecordEndTest, SkippingUnknownWireTypesReadsOnlyTheKey) {
    const Bytes bytes = Hex("1B 20 05"); // field 3 with the start-group wire type
    S::InitializeRead();
    EXPECT_EQ(S::ReadToken(bytes), 3);
    // Nothing after the key is consumed, so a record loop would take 20 05 as its own next field,
    // number 4 with the value 5.
    S::ReadSkip(bytes);
    EXPECT_EQ(S::ReadOffset, 1);
}

} // namespace
