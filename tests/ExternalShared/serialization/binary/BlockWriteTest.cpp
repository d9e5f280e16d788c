// Length blocks written in one pass, and the shared buffer's growth.
#include "BinaryTestSupport.h"

#include "ExternalShared/media/VertexHelper.h"
#include "ExternalShared/serialization/records/FrameworkRecordPairs.h"
#include "tests/support/CountingAllocator.h"

using namespace BinaryTest;
using S = ByteSerializer;

namespace {

// contentLength is the number of bytes inside the inner block; innerLength is the varint expected
// in front of them, as hex text.
struct BlockCase {
    int contentLength;
    const char* innerLength;
};

class NestedBlockTest : public BinaryFormatTest, public ::testing::WithParamInterface<BlockCase> {};

// outer field 1 { inner field 2 { content } } followed by a marker byte outside both blocks.
TEST_P(NestedBlockTest, BothLengthsAreRightAfterTheContentMoves) {
    const BlockCase c = GetParam();
    const Bytes innerLength = Hex(c.innerLength);
    const Bytes written = Written([&] {
        S::WriteToken(1, WireType::Length);
        // The size of a length prefix depends on content not yet written. The inner block is
        // closed first, so the outer length can count the inner prefix at its final size.
        const int outer = S::GetOffset();
        S::WriteToken(2, WireType::Length);
        const int inner = S::GetOffset();
        // Multiples of 7 modulo 256 repeat only after 256 bytes, so content shifted by a byte or
        // two fails the comparison below.
        for (int i = 0; i < c.contentLength; ++i) S::WriteByte(static_cast<std::uint8_t>(i * 7));
        S::EndOffset(inner);
        S::EndOffset(outer);
        S::WriteByte(0xEE);
    });
    // One byte for the key of field 2, then the inner prefix, then the content: for 128 content
    // bytes, 1 + 2 + 128 = 131.
    const int outerContent = 1 + static_cast<int>(innerLength.size()) + c.contentLength;
    S::InitializeRead();
    ASSERT_EQ(S::ReadToken(written), 1);
    const MemoryOffset outer = S::ReadStartSubItem(written);
    EXPECT_EQ(outer.length, outerContent);
    ASSERT_EQ(S::ReadToken(written), 2);
    const int innerStart = S::ReadOffset;
    const MemoryOffset inner = S::ReadStartSubItem(written);
    EXPECT_EQ(inner.length, c.contentLength);
    // Reading the block start moves ReadOffset past the prefix, so this slice is exactly the
    // length bytes.
    EXPECT_EQ(Bytes(written.begin() + innerStart, written.begin() + S::ReadOffset), innerLength);
    for (int i = 0; i < c.contentLength; ++i) {
        ASSERT_EQ(S::ReadByte(written), static_cast<std::uint8_t>(i * 7)) << "content byte " << i;
    }
    S::ReadEndSubItem(inner);
    S::ReadEndSubItem(outer);
    EXPECT_EQ(S::ReadByte(written), 0xEE);
    EXPECT_EQ(S::ReadOffset, static_cast<int>(written.size()));
}

// A varint byte carries 7 bits, so the cases sit on both sides of each size change: 127 and 128
// for one to two bytes, 16383 and 16384 for two to three.
INSTANTIATE_TEST_SUITE_P(Lengths, NestedBlockTest,
                         ::testing::Values(BlockCase{0, "00"}, BlockCase{127, "7F"}, BlockCase{128, "80 01"},
                                           BlockCase{16383, "FF 7F"}, BlockCase{16384, "80 80 01"}));

using BufferTest = BinaryFormatTest;

// The string needs 20003 bytes: doubling from 1024 passes 16384, which is too small, and stops at
// 32768. The prefix is 20000 = 32 + 28 * 128 + 1 * 16384, giving A0 9C 01.
TEST_F(BufferTest, ALongStringGrowsAFreshBufferByDoubling) {
    ASSERT_EQ(S::Buffer.size(), 1024u);
    const std::string text(20000, 'q');
    const Bytes written = Written([&] { S::WriteString(text); });
    EXPECT_EQ(S::Buffer.size(), 32768u);
    ASSERT_EQ(written.size(), 3u + 20000u);
    EXPECT_EQ(ToHex(Bytes(written.begin(), written.begin() + 3)), "A0 9C 01");
    S::InitializeRead();
    EXPECT_EQ(S::ReadString(written), std::optional<std::string>(text));
    // The buffer never shrinks.
    Written([] { S::WriteByte(1); });
    EXPECT_EQ(S::Buffer.size(), 32768u);
}

// The second result holds only key 20 (field 4, varint) and the value 1; bytes of the longer first
// record must not show up behind it.
TEST_F(BufferTest, EachWholeObjectWriteStartsAtZero) {
    EditorFileReference a;
    a.Name = "a long name that fills the buffer";
    EditorFileReference b;
    b.LocalIdentifier = 1;
    S::SerializeReturn(a);
    EXPECT_EQ(ToHex(S::SerializeReturn(b)), "20 01");
}

// The first Serialize grows the buffer to fit, so the allocation count must start after it. The
// equal WriteOffset shows that the second pass wrote as many bytes as the first.
TEST_F(BufferTest, WritingAllocatesNothingOnceTheBufferIsLargeEnough) {
    Vexo::Helpers::VertexHelper mesh;
    mesh.m_Positions = std::make_shared<VaryingVector3List>();
    mesh.m_Uv0S = std::make_shared<VaryingVector2List>();
    mesh.m_Indicies = std::make_shared<VaryingIntList>();
    for (int i = 0; i < 300; ++i) {
        mesh.m_Positions->Add({static_cast<float>(i), 1, 2});
        mesh.m_Uv0S->Add({0.5f, static_cast<float>(i)});
        mesh.m_Indicies->Add(i * 1000);
    }
    S::Serialize(mesh);
    const int size = S::WriteOffset;
    TestSupport::AllocationScope allocations;
    S::Serialize(mesh);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(S::WriteOffset, size);
}

// One byte follows offset, so a length of 2 runs past the end, and position 5 lies beyond it. The
// last call shows that the refused ones left the buffer usable: length 01, then content 01.
TEST_F(BufferTest, BlockLengthsOutsideTheWrittenBytesAreRefused) {
    S::InitializeWrite();
    const int offset = S::GetOffset();
    S::WriteByte(1);
    EXPECT_THROW(S::EndOffset(offset, 2), Vexo::ArgumentOutOfRangeError);
    EXPECT_THROW(S::EndOffset(offset, -1), Vexo::ArgumentOutOfRangeError);
    EXPECT_THROW(S::EndOffset(5, 0), Vexo::ArgumentOutOfRangeError);
    S::EndOffset(offset, 1);
    EXPECT_EQ(ToHex(S::ToArray()), "01 01");
}

TEST_F(BufferTest, NullObjectsAreRefused) {
    EXPECT_THROW(S::Serialize(nullptr, typeid(EditorFileReference)), Vexo::NullReferenceError);
    EXPECT_THROW(S().SerializeObject(Engine::Reflect::TypeOf<EditorFileReference>(), nullptr),
                 Vexo::NullReferenceError);
}

} // namespace
