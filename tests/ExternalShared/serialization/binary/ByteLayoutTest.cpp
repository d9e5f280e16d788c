// Every documented byte layout, written exactly and read back.
#include "BinaryTestSupport.h"

#include "ExternalShared/media/ColorExtension.h"
#include "ExternalShared/media/VertexHelperRecordPair.h"
#include "ExternalShared/serialization/ByteSerializerFields.h"
#include "ExternalShared/serialization/records/FrameworkRecordPairs.h"
#include "ExternalShared/serialization/records/MathRecordPairs.h"
#include "ExternalShared/services/WebSocketEntryRecordPair.h"

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

using namespace BinaryTest;
using S = ByteSerializer;
using F = ByteSerializerFields;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// CaseName turns name into the test's name with other characters than letters and digits as
// underscores, so names must still differ after that. An empty read means only the written bytes
// are checked.
struct LayoutCase {
    const char* name;
    std::function<void()> write;
    const char* expected;
    // Reads the expected bytes back (cursors reset) and checks the values.
    std::function<void(S::Data)> read;
};

// Catches a reader that gives the right value but stops short of the end or runs past it.
void ExpectAllRead(S::Data data) { EXPECT_EQ(S::ReadOffset, static_cast<int>(data.size())); }

// A key is the field number << 3 | wire type, and varints put the low 7 bits first, with the high
// bit set on each byte but the last.
const LayoutCase kCases[] = {
    {"Vector3 top-level record", [] { Vector3Extension::ToBSArray({1, 0, -2}); },
     "0D 00 00 80 3F 1D 00 00 00 C0",
     [](S::Data d) {
         // 0D is field 1 and 1D is field 3, both Fixed32. The zero y has no bytes, so it comes
         // from the default vector passed in.
         EXPECT_EQ(Vector3Extension::FromBSArray({}, d), Vector3(1, 0, -2));
     }},
    {"int -1 in field 2",
     [] {
         // The key is 2 << 3 | 0 = 10. A negative int is widened to 64 bits, which takes nine
         // 7-bit groups and one last bit: ten bytes.
         S::WriteToken(2, WireType::Variant);
         S::WriteInt32Variant(-1);
     },
     "10 FF FF FF FF FF FF FF FF FF 01",
     [](S::Data d) {
         EXPECT_EQ(S::ReadToken(d), 2);
         EXPECT_EQ(S::CurrentWireType, 0);
         EXPECT_EQ(S::ReadInt32Variant(d), -1);
         ExpectAllRead(d);
     }},
    {"smallest int", [] { S::WriteInt32Variant(INT_MIN); }, "80 80 80 80 F8 FF FF FF FF 01",
     [](S::Data d) {
         int value = 0;
         // The result is the number of bytes used, ten here for the widened negative value.
         EXPECT_EQ(S::TryReadInt32Variant(d, value), 10);
         EXPECT_EQ(value, INT_MIN);
     }},
    {"int 0", [] { S::WriteInt32Variant(0); }, "00", [](S::Data d) { EXPECT_EQ(S::ReadInt32Variant(d), 0); }},
    {"int 300", [] { S::WriteInt32Variant(300); }, "AC 02",
     [](S::Data d) { EXPECT_EQ(S::ReadInt32Variant(d), 300); }},
    {"largest int", [] { S::WriteInt32Variant(INT_MAX); }, "FF FF FF FF 07",
     [](S::Data d) {
         int value = 0;
         // 31 bits fill four groups of 7 and leave 3 bits, hence 07 as the fifth byte.
         EXPECT_EQ(S::TryReadInt32Variant(d, value), 5);
         EXPECT_EQ(value, INT_MAX);
     }},
    {"unsigned 32-bit above 2^31 takes the negative form", [] { S::WriteUInt32Variant(0x80000000u); },
     "80 80 80 80 F8 FF FF FF FF 01", [](S::Data d) { EXPECT_EQ(S::ReadUInt32Variant(d), 0x80000000u); }},
    {"unsigned 16-bit", [] { S::WriteUInt16Variant(65535); }, "FF FF 03",
     [](S::Data d) { EXPECT_EQ(S::ReadUInt16Variant(d), 65535); }},
    {"64-bit with only bit 63 set", [] { S::WriteUInt64Variant(std::uint64_t{1} << 63); },
     "80 80 80 80 80 80 80 80 80 01",
     [](S::Data d) {
         std::uint64_t value = 0;
         // Bit 63 is alone in the tenth group, so nine empty groups marked as continued come
         // before the 01.
         EXPECT_EQ(S::TryReadUInt64Variant(d, value), 10);
         EXPECT_EQ(value, std::uint64_t{1} << 63);
     }},
    {"64-bit -1", [] { S::WriteInt64Variant(-1); }, "FF FF FF FF FF FF FF FF FF 01",
     [](S::Data d) { EXPECT_EQ(S::ReadInt64Variant(d), -1); }},
    {"64-bit largest positive is nine bytes", [] { S::WriteInt64Variant(std::numeric_limits<std::int64_t>::max()); },
     "FF FF FF FF FF FF FF FF 7F",
     [](S::Data d) { EXPECT_EQ(S::ReadInt64Variant(d), std::numeric_limits<std::int64_t>::max()); }},
    {"float 1.0", [] { S::WriteFloat(1.0f); }, "00 00 80 3F", [](S::Data d) { EXPECT_EQ(S::ReadFloat(d), 1.0f); }},
    {"bool true", [] { S::WriteBool(true); }, "01", [](S::Data d) { EXPECT_TRUE(S::ReadBool(d)); }},
    {"keys of large field numbers",
     [] {
         // Field numbers above 15 need a second key byte: 16 << 3 | 5 = 133 gives 85 01, and 1500
         // << 3 | 2 = 12002 gives E2 5D.
         S::WriteToken(16, WireType::Fixed32);
         S::WriteToken(1500, WireType::Length);
         // The extra argument equals the finished key, 3 << 3 | 2 = 26, which is the byte 1A.
         S::WriteToken(3, WireType::Length, 26);
     },
     "85 01 E2 5D 1A",
     [](S::Data d) {
         EXPECT_EQ(S::ReadToken(d), 16);
         EXPECT_EQ(S::CurrentWireType, 5);
         EXPECT_EQ(S::ReadToken(d), 1500);
         EXPECT_EQ(S::CurrentWireType, 2);
     }},
    {"string abc in field 1",
     [] {
         S::WriteToken(1, WireType::Length);
         S::WriteString("abc");
     },
     "0A 03 61 62 63",
     [](S::Data d) {
         EXPECT_EQ(S::ReadToken(d), 1);
         EXPECT_EQ(S::ReadString(d), std::optional<std::string>("abc"));
     }},
    {"empty string", [] { S::WriteString(std::string()); }, "00",
     [](S::Data d) { EXPECT_EQ(S::ReadString(d), std::optional<std::string>("")); }},
    {"null string", [] { S::WriteString(std::optional<std::string>()); }, "FF FF FF FF FF FF FF FF FF 01",
     [](S::Data d) { EXPECT_EQ(S::ReadString(d), std::nullopt); }},
    {"non-ASCII string counts UTF-8 bytes", [] { S::WriteString("\xC3\xA9"); }, "02 C3 A9",
     [](S::Data d) { EXPECT_EQ(S::ReadString(d), std::optional<std::string>("\xC3\xA9")); }},
    {"ill-formed UTF-8 is written as U+FFFD", [] { S::WriteString("a\xFF"); }, "04 61 EF BF BD",
     [](S::Data d) { EXPECT_EQ(S::ReadString(d), std::optional<std::string>("a\xEF\xBF\xBD")); }},
    {"Bounds not zero", [] { BoundsExtension::ToBSArray(Engine::Bounds(Vector3(1, 0, 0), Vector3())); },
     "0A 05 0D 00 00 80 3F 12 00",
     [](S::Data d) {
         // The center's block is five bytes, a key and one float. Starting from 5, 5, 5 shows that
         // y and z, absent from the block, come back as 0 and do not keep their old values.
         const Engine::Bounds b = BoundsExtension::FromBSArray(Engine::Bounds(Vector3(5, 5, 5), Vector3(2, 2, 2)), d);
         EXPECT_EQ(b.center, Vector3(1, 0, 0));
         EXPECT_EQ(b.extents, Vector3()); // the block replaced the old extents
     }},
    {"Bounds zero still writes both blocks", [] { BoundsExtension::ToBSArray(Engine::Bounds()); }, "0A 00 12 00",
     [](S::Data d) {
         // The starting value is not zero, so the zeros checked below can only come from reading
         // the two empty blocks.
         const Engine::Bounds b = BoundsExtension::FromBSArray(Engine::Bounds(Vector3(5, 5, 5), Vector3(2, 2, 2)), d);
         EXPECT_EQ(b.center, Vector3());
         EXPECT_EQ(b.extents, Vector3());
     }},
    {"list of Vector2 in field 10",
     [] {
         // After key 52 the block length is 8: the count 02, a length 05 with its five bytes, and
         // a length 00 for the zero vector, which still takes its place in the list.
         const std::vector<Vector2> list{{1, 0}, {0, 0}};
         F::RecordList<Vector2Extension>(10, &list);
     },
     "52 08 02 05 0D 00 00 80 3F 00",
     [](S::Data d) {
         EXPECT_EQ(S::ReadToken(d), 10);
         // The item already in the list must be gone afterwards: reading replaces the contents and
         // does not append.
         std::vector<Vector2> list{{9, 9}};
         F::ReadRecordList<Vector2Extension>(d, list);
         EXPECT_EQ(list, (std::vector<Vector2>{{1, 0}, {0, 0}}));
         ExpectAllRead(d);
     }},
    {"list of ints in field 30",
     [] {
         // 30 << 3 | 2 = 242 gives the key F2 01. The block holds the count 3 and then bare
         // varints, of which 300 takes two bytes, so its length is 5.
         const std::vector<int> list{1, 2, 300};
         F::IntList(30, &list);
     },
     "F2 01 05 03 01 02 AC 02",
     [](S::Data d) {
         EXPECT_EQ(S::ReadToken(d), 30);
         std::vector<int> list;
         F::ReadIntList(d, list);
         EXPECT_EQ(list, (std::vector<int>{1, 2, 300}));
     }},
    {"list of strings keeps null and empty apart",
     [] {
         // A null item is the length -1 in ten bytes and an empty one is the length 0. The block
         // length is 1 + 2 + 10 + 1 = 14, or 0E.
         const std::vector<std::optional<std::string>> list{std::string("a"), std::nullopt, std::string()};
         F::StringList(1, &list);
     },
     "0A 0E 03 01 61 FF FF FF FF FF FF FF FF FF 01 00",
     [](S::Data d) {
         EXPECT_EQ(S::ReadToken(d), 1);
         std::vector<std::optional<std::string>> list;
         F::ReadStringList(d, list);
         EXPECT_EQ(list, (std::vector<std::optional<std::string>>{std::string("a"), std::nullopt, std::string()}));
     }},
    {"identity Matrix4x4", [] { Matrix4x4Extension::ToBSArray(Engine::Matrix4x4::Identity()); },
     "0D 00 00 80 3F 35 00 00 80 3F 5D 00 00 80 3F 85 01 00 00 80 3F",
     [](S::Data d) { EXPECT_EQ(Matrix4x4Extension::FromBSArray(Engine::Matrix4x4::Zero(), d), Engine::Matrix4x4::Identity()); }},
    {"Matrix4x4 fields run down each column",
     [] {
         // The field number is row + 4 * column + 1, so the diagonal of the identity case above
         // lands in fields 1, 6, 11 and 16.
         Engine::Matrix4x4 m = Engine::Matrix4x4::Zero();
         m.Set(1, 0, 2.0f); // m10: field 2
         m.Set(0, 1, 1.0f); // m01: field 5
         Matrix4x4Extension::ToBSArray(m);
     },
     "15 00 00 00 40 2D 00 00 80 3F",
     [](S::Data d) {
         const Engine::Matrix4x4 m = Matrix4x4Extension::FromBSArray(Engine::Matrix4x4::Zero(), d);
         EXPECT_EQ(m.m(1, 0), 2.0f);
         EXPECT_EQ(m.m(0, 1), 1.0f);
     }},
    {"Quaternion, Rect and Color use fields 1 to 4",
     [] {
         // Only the fourth component is set in each, so the three records, written one after
         // another, all begin with key 25: 4 << 3 | 5.
         QuaternionExtension::ToBSArray({0, 0, 0, 1});
         RectExtension::ToBSArray({0, 0, 0, 2});
         ColorExtension::ToBSArray({0, 0, 0, 1});
     },
     "25 00 00 80 3F 25 00 00 00 40 25 00 00 80 3F", nullptr},
    {"negative zero is not written, NaN is",
     [] { Vector2Extension::ToBSArray({-0.0f, std::numeric_limits<float>::quiet_NaN()}); },
     "15 00 00 C0 7F", [](S::Data d) { EXPECT_TRUE(std::isnan(Vector2Extension::FromBSArray({}, d).y)); }},
    {"default EditorFileReference", [] { EditorFileReferenceExtension::ToBSArray(EditorFileReference()); }, "",
     [](S::Data d) { EXPECT_EQ(EditorFileReferenceExtension::FromBSArray(nullptr, d), nullptr); }},
    {"EditorFileReference with LocalIdentifier 5",
     [] {
         EditorFileReference r;
         r.LocalIdentifier = 5;
         EditorFileReferenceExtension::ToBSArray(r);
     },
     "20 05",
     [](S::Data d) {
         // Reading into null creates the object once a field is present, while the empty data of
         // the default case above gives null back.
         const auto r = EditorFileReferenceExtension::FromBSArray(nullptr, d);
         ASSERT_NE(r, nullptr);
         EXPECT_EQ(r->LocalIdentifier, 5);
         EXPECT_EQ(r->Name, std::nullopt);
     }},
    {"EditorFileReference texts",
     [] {
         // An empty Path is written as 12 00 and stays apart from null, which is left out;
         // LocalIdentifier is 0 and leaves no bytes either.
         EditorFileReference r;
         r.Name = "n";
         r.Path = "";
         r.GUID = "g";
         EditorFileReferenceExtension::ToBSArray(r);
     },
     "0A 01 6E 12 00 1A 01 67",
     [](S::Data d) {
         const auto r = EditorFileReferenceExtension::FromBSArray(nullptr, d);
         ASSERT_NE(r, nullptr);
         EXPECT_EQ(r->Name, std::optional<std::string>("n"));
         EXPECT_EQ(r->Path, std::optional<std::string>(""));
         EXPECT_EQ(r->GUID, std::optional<std::string>("g"));
     }},
    {"WebSocketEntry",
     [] {
         // URL stays null and leaves no bytes, so the record starts at field 2, and the reader
         // must give null back for it.
         WebSocketEntry e;
         e.Port = "80";
         WebSocketEntryExtension::ToBSArray(e);
     },
     "12 02 38 30",
     [](S::Data d) {
         const auto e = WebSocketEntryExtension::FromBSArray(nullptr, d);
         ASSERT_NE(e, nullptr);
         EXPECT_EQ(e->URL, std::nullopt);
         EXPECT_EQ(e->Port, std::optional<std::string>("80"));
     }},
    {"VertexHelper with one position and no uvs",
     [] {
         Vexo::Helpers::VertexHelper v;
         v.m_Positions = std::make_shared<VaryingVector3List>();
         // The zero vector is an empty record, so the positions block is the count 01 and the
         // length 00. The single index 0 is written in full as the varint 00.
         v.m_Positions->Add(Vector3());
         v.m_Indicies = std::make_shared<VaryingIntList>();
         v.m_Indicies->Add(0);
         Vexo::Helpers::VertexHelperExtension::ToBSArray(v);
     },
     "52 02 01 00 F2 01 02 01 00",
     [](S::Data d) {
         const auto v = Vexo::Helpers::VertexHelperExtension::FromBSArray(nullptr, d);
         ASSERT_NE(v, nullptr);
         ASSERT_NE(v->m_Positions, nullptr);
         ASSERT_EQ(v->m_Positions->Length, 1);
         EXPECT_EQ(v->m_Positions->Buffer[0], Vector3());
         // A list that was null when written has no field at all and must come back null, not as
         // an empty list.
         EXPECT_EQ(v->m_Uv0S, nullptr);
         ASSERT_NE(v->m_Indicies, nullptr);
         ASSERT_EQ(v->m_Indicies->Length, 1);
         EXPECT_EQ(v->m_Indicies->Buffer[0], 0);
     }},
};

class ByteLayoutTest : public BinaryFormatTest, public ::testing::WithParamInterface<LayoutCase> {};

// Reading starts from the expected bytes and not from the written ones, so a matching mistake in
// writer and reader cannot cancel out. The expected text goes through Hex and ToHex so that both
// sides have the same form and a mismatch prints as hex.
TEST_P(ByteLayoutTest, WritesExactBytesAndReadsThemBack) {
    const LayoutCase& c = GetParam();
    const Bytes written = Written(c.write);
    EXPECT_EQ(ToHex(written), ToHex(Hex(c.expected)));
    if (c.read) {
        const Bytes expected = Hex(c.expected);
        S::InitializeRead();
        c.read(expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, ByteLayoutTest, ::testing::ValuesIn(kCases), CaseName());

} // namespace
