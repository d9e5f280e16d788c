// The conventions every record pair follows: nested records, included subtypes, and the
// framework's own small records.
#include "BinaryTestSupport.h"
#include "TestRecords.h"

#include "ExternalShared/serialization/records/FrameworkRecordPairs.h"

#include <functional>

using namespace BinaryTest;
using S = ByteSerializer;
using F = ByteSerializerFields;

namespace {

using RecordPairTest = BinaryFormatTest;

// The subtype block has to come first so that the reader can switch to a TestSub before the base's
// fields are assigned.
TEST_F(RecordPairTest, AnIncludedSubtypeIsWrittenFirstAndReadBackAsItself) {
    RegisterTestRecords();
    TestSub sub;
    sub.Id = 3;
    sub.Label = "s";
    const Bytes bytes = Written([&] { TestBaseExtension::ToBSArray(sub); });
    // E2 5D is the key 12002, or 1500 * 8 + 2. Length 3 covers the label (0A 01 73), and the
    // base's Id follows outside the block as 08 03.
    EXPECT_EQ(ToHex(bytes), "E2 5D 03 0A 01 73 08 03");
    const auto read = S::Deserialize<TestBase>(bytes);
    const auto asSub = std::dynamic_pointer_cast<TestSub>(read);
    ASSERT_NE(asSub, nullptr);
    EXPECT_EQ(asSub->Label, std::optional<std::string>("s"));
    EXPECT_EQ(asSub->Id, 3); // the base's fields land in the subtype
}

TEST_F(RecordPairTest, ASubtypeWithDefaultFieldsStillReadsAsTheSubtype) {
    RegisterTestRecords();
    TestSub sub;
    sub.Id = 4;
    const Bytes bytes = Written([&] { TestBaseExtension::ToBSArray(sub); });
    // The empty block is kept because it alone records the type; without it the bytes would be 08
    // 04, the same as for a plain TestBase.
    EXPECT_EQ(ToHex(bytes), "E2 5D 00 08 04");
    const auto asSub = std::dynamic_pointer_cast<TestSub>(S::Deserialize<TestBase>(bytes));
    // TestSubExtension::FromBSArray makes no object when it meets no field, so the TestSub has to
    // come from ReadIncludedSubtype.
    ASSERT_NE(asSub, nullptr);
    EXPECT_EQ(asSub->Id, 4);
}

TEST_F(RecordPairTest, TheBaseItselfHasNoSubtypeBlock) {
    RegisterTestRecords();
    TestBase base;
    base.Id = 1;
    EXPECT_EQ(ToHex(S::SerializeReturn(base)), "08 01");
}

TEST_F(RecordPairTest, AnUnknownSubtypeIsAnErrorNamingBothTypes) {
    RegisterTestRecords();
    // TestOther derives from TestBase but is neither the base itself nor the one subtype that
    // TestBaseExtension includes. Calling the pair directly must raise an error instead of writing
    // it as a plain TestBase.
    TestOther other;
    try {
        Written([&] { TestBaseExtension::ToBSArray(other); });
        FAIL() << "no error";
    } catch (const ByteSerializerException& e) {
        EXPECT_STREQ(e.what(), "Unexpected Type: Parent: TestBase, Child: TestOther");
    }
    // Through the registry the subclass itself has no key and writes nothing.
    EXPECT_TRUE(S::SerializeReturn(other).empty());
}

TEST_F(RecordPairTest, ANullRecordMemberIsLeftOutAndAPresentOneIsANewObject) {
    const std::shared_ptr<EditorFileReference> none;
    auto some = std::make_shared<EditorFileReference>();
    const Bytes bytes = Written([&] {
        F::Record<EditorFileReferenceExtension>(1, none);
        F::Record<EditorFileReferenceExtension>(2, some);
    });
    // Only field 2 appears: 12 is 2 * 8 + 2, and 00 is the empty block of a record with default
    // members. The block is what sets a present but empty record apart from a null one.
    EXPECT_EQ(ToHex(bytes), "12 00");
    S::InitializeRead();
    ASSERT_EQ(S::ReadToken(bytes), 2);
    const auto read = F::ReadRecord<EditorFileReferenceExtension, EditorFileReference>(bytes);
    ASSERT_NE(read, nullptr);
    // Compares the pointers, not the contents.
    EXPECT_NE(read, some);
}

TEST_F(RecordPairTest, ReadingIntoAnExistingRecordKeepsWhatTheDataLeavesOut) {
    auto existing = std::make_shared<EditorFileReference>();
    existing->Name = "kept";
    existing->LocalIdentifier = 1;
    const Bytes bytes = Hex("20 05");
    S::InitializeRead();
    // There is no block length here, as FromBSArray starts directly at a key. 20 is field 4, so
    // only LocalIdentifier changes, from 1 to 5, and the same object comes back.
    const auto read = EditorFileReferenceExtension::FromBSArray(existing, bytes);
    EXPECT_EQ(read, existing);
    EXPECT_EQ(existing->Name, std::optional<std::string>("kept"));
    EXPECT_EQ(existing->LocalIdentifier, 5);
}

TEST_F(RecordPairTest, NestedValueRecordsStartFromZero) {
    // A quaternion member read from an empty block is all zero, not the identity.
    struct Pair {
        static void ToBSArray(const Engine::Quaternion& q) { QuaternionExtension::ToBSArray(q); }
        static Engine::Quaternion FromBSArray(Engine::Quaternion q, S::Data d) {
            return QuaternionExtension::FromBSArray(q, d);
        }
    };
    // A block of length zero assigns no field, so the result is the value that ReadValueRecord
    // started from.
    const Bytes bytes = Hex("00");
    S::InitializeRead();
    const Engine::Quaternion q = F::ReadValueRecord<Pair, Engine::Quaternion>(bytes);
    EXPECT_EQ(q, Engine::Quaternion(0, 0, 0, 0));
}

TEST_F(RecordPairTest, EditorFileReferenceEqualityIgnoresTheName) {
    EditorFileReference a;
    a.Name = "one";
    a.GUID = "g";
    a.Path = "p";
    a.LocalIdentifier = 2;
    EditorFileReference b = a;
    b.Name = "two";
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.Equals(&b));
    // Equal objects must hash alike, so the hash has to leave out the name as well; otherwise a
    // lookup in a hashed container could miss an equal key.
    EXPECT_EQ(std::hash<EditorFileReference>{}(a), std::hash<EditorFileReference>{}(b));
    EditorFileReference c = a;
    // A missing path differs from "p", so an absent string takes part in the comparison too.
    c.Path = std::nullopt;
    EXPECT_TRUE(a != c);
    EditorFileReference d = a;
    d.LocalIdentifier = 3;
    EXPECT_FALSE(a == d);
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_TRUE(EditorFileReference::Equal(nullptr, nullptr));
}

TEST_F(RecordPairTest, EditorFileReferenceText) {
    EditorFileReference r;
    // Absent strings print as nothing but keep their separators, which leaves three spaces before
    // the 0.
    EXPECT_EQ(r.ToString(), "   0");
    r.Name = "n";
    r.GUID = "g";
    r.Path = "p";
    r.LocalIdentifier = -4;
    EXPECT_EQ(r.ToString(), "n g p -4");
}

} // namespace
