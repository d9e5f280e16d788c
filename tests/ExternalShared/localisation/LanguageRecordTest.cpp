/*
 * Checks how the four language records are written to bytes and read back by ByteSerializer.
 * Records built in memory are compared with exact byte lists, a whole table goes out and in again,
 * and hand-written bytes show what a reader skips, fills in or refuses. The fixture's Row() builds
 * the table rows. The last test leaves the byte format and looks at the editing times and the JSON
 * of a single row.
 */
#include "ExternalShared/localisation/LocalisationFixture.h"

#include "Engine/reflect/TypeOf.h"
#include "ExternalShared/FrameworkModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using S = ByteSerializer;

class LanguageRecordTest : public LocalisationFixture {};

// The numbers are pinned one by one, so giving a record another key or reordering the built-in
// ones fails here.
TEST_F(LanguageRecordTest, TheFourRecordsAreBuiltInKeysThreeToSix) {
    EXPECT_EQ(S::GetKey(typeid(LanguageEntry)), 3);
    EXPECT_EQ(S::GetKey(typeid(LanguageKey)), 4);
    EXPECT_EQ(S::GetKey(typeid(LanguageManager)), 5);
    EXPECT_EQ(S::GetKey(typeid(LanguangeEntryText)), 6);
}

// Each expected list reads as tag, then value or length and content. A tag is the field number
// times 8 plus the wire type: 0x08 is field 1 as a number, 0x12 is field 2 as a length-prefixed
// block (2 * 8 + 2).
TEST_F(LanguageRecordTest, FieldsAndWireTypes) {
    struct Case {
        const char* what;
        Bytes written;
        Bytes expected;
    };
    LanguageKey patternKey("ab");
    patternKey.pattern = true;
    LanguangeEntryText text;
    text.Text = "Hi";
    text.Comment = "never stored";
    text.Targets.emplace(LanguangeEntryText::TargetList{"android"});
    LanguangeEntryText nullText;
    // Resetting makes the text null, which writes no field 1. The empty text is a different state:
    // it is what an empty block reads back as.
    nullText.Text.reset();
    LanguageEntry entry;
    entry.Language = "English";
    entry.ID = "k";
    entry.LanguageID = 10; // for the editing tools only
    // A null element still takes its place in the list: block length 2, count 1, then a text of
    // length 0, which gives 0x1A 0x02 0x01 0x00.
    entry.PlatformDependentTexts.emplace().push_back(nullptr);
    LanguageManager table;
    table.Entries = {nullptr};
    // In the text case the target list is field 3 (0x1A) with length 9: one byte for the count,
    // one for the word length 7, and the 7 letters of android.
    const Case cases[] = {
        {"a pattern key", S::SerializeReturn(patternKey), {0x08, 0x01, 0x12, 0x02, 'a', 'b'}},
        {"a plain key leaves pattern out", S::SerializeReturn(LanguageKey("ab")), {0x12, 0x02, 'a', 'b'}},
        {"a text with its targets, no comment",
         S::SerializeReturn(text),
         {0x0A, 0x02, 'H', 'i', 0x1A, 0x09, 0x01, 0x07, 'a', 'n', 'd', 'r', 'o', 'i', 'd'}},
        {"a null text and no target list write nothing", S::SerializeReturn(nullText), {}},
        {"a row with a null text",
         S::SerializeReturn(entry),
         {0x0A, 0x07, 'E', 'n', 'g', 'l', 'i', 's', 'h', 0x12, 0x01, 'k', 0x1A, 0x02, 0x01, 0x00}},
        {"a table with a null row", S::SerializeReturn(table), {0x0A, 0x02, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.written, c.expected);
    }
}

TEST_F(LanguageRecordTest, TableRoundTrip) {
    // The first variant has no target list at all. The second has an empty word beside iphone, to
    // show that an empty target is not dropped on the way.
    auto variants = Row("English", "rate", {{"Rate us", std::nullopt}, {"Rate us, phone", {{"iphone", ""}}}});
    LanguageManager table;
    table.Entries = {Row("English", "play", "Play"), nullptr, variants, Row("Deutsch", "multi", "a\\nb")};
    const Bytes bytes = S::SerializeReturn(table);

    const std::shared_ptr<LanguageManager> read = S::Deserialize<LanguageManager>(bytes);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Entries.size(), 4u);
    ASSERT_TRUE(read->Entries[1]) << "a null row reads back as an empty one";
    EXPECT_FALSE(read->Entries[1]->Language);
    EXPECT_FALSE(read->Entries[1]->PlatformDependentTexts);
    const LanguageEntry& rate = *read->Entries[2];
    EXPECT_EQ(rate.Language, "English");
    EXPECT_EQ(rate.ID, "rate");
    ASSERT_EQ(rate.PlatformDependentTexts->size(), 2u);
    EXPECT_EQ((*rate.PlatformDependentTexts)[0]->Text, "Rate us");
    EXPECT_FALSE((*rate.PlatformDependentTexts)[0]->Targets);
    EXPECT_EQ((*rate.PlatformDependentTexts)[1]->Targets, (LanguangeEntryText::TargetList{"iphone", ""}));
    EXPECT_EQ((*read->Entries[3]->PlatformDependentTexts)[0]->TagText(), "a\nb");
    // Holds although row 1 went in as null and came back as an object: a row with no field set
    // also has length 0.
    EXPECT_EQ(S::SerializeReturn(*read), bytes) << "written again, the same bytes";
}

TEST_F(LanguageRecordTest, ReadersSkipUnknownFieldsAndRefuseBrokenData) {
    // Field 2 of a text is not used, 9 of a key is unknown: both are skipped.
    const std::shared_ptr<LanguangeEntryText> text =
        S::Deserialize<LanguangeEntryText>(Bytes{0x12, 0x01, 'x', 0x0A, 0x01, 'T'});
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text, "T");
    // 0x48 is field 9 as a number (9 * 8 + 0), so the reader has to step over the 0x05 after it to
    // reach field 2.
    const std::shared_ptr<LanguageKey> key = S::Deserialize<LanguageKey>(Bytes{0x48, 0x05, 0x12, 0x01, 'k'});
    ASSERT_TRUE(key);
    EXPECT_EQ(key->key, "k");
    EXPECT_FALSE(key->pattern);
    // A row whose one text is an empty block: a text record with the empty text.
    const std::shared_ptr<LanguageEntry> row = S::Deserialize<LanguageEntry>(Bytes{0x1A, 0x02, 0x01, 0x00});
    ASSERT_TRUE(row && row->PlatformDependentTexts);
    ASSERT_EQ(row->PlatformDependentTexts->size(), 1u);
    ASSERT_TRUE((*row->PlatformDependentTexts)[0]);
    EXPECT_EQ((*row->PlatformDependentTexts)[0]->Text, "");

    const Bytes good = S::SerializeReturn(LanguageManager());
    std::shared_ptr<void> result;
    const Bytes broken[] = {
        {0x0A, 0x05, 0x01},             // a block longer than the data
        {0x0A, 0x02, 0x7F, 0x00},       // more rows than bytes
        {0x0A, 0x03, 0x01, 0x05, 0x0A}, // a row block past its table block
    };
    // The second list claims 127 rows with one byte left in its block, the third a row of 5 bytes
    // where one remains. All three share one result, which must still be null after the loop.
    for (const Bytes& bytes : broken) {
        EXPECT_FALSE(BasicSingleton<ByteSerializer>::Instance().TryLoad(
            Engine::Reflect::TypeOf<LanguageManager>(), result, bytes));
    }
    EXPECT_FALSE(result);
}

TEST_F(LanguageRecordTest, RowsKeepTheirEditingTimesAndWriteThemselvesAsJson) {
    Vexo::RegisterFrameworkModule();
    const std::shared_ptr<LanguageEntry> entry = LanguageEntry::CreateNew();
    EXPECT_GT(entry->CreationTime, 0);
    EXPECT_EQ(entry->CreationTime, entry->LastModificationTime);
    const std::int64_t created = entry->CreationTime;
    entry->Modified();
    // Not greater-than: both times may fall within one tick of the clock.
    EXPECT_GE(entry->LastModificationTime, created);
    EXPECT_EQ(entry->CreationTime, created);

    entry->Language = "English";
    entry->ID = "play";
    const std::string json = entry->ToString();
    // Only these two members are searched for, so the test does not depend on the order or the
    // other content of the JSON.
    EXPECT_NE(json.find("\"ID\":\"play\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"Language\":\"English\""), std::string::npos) << json;
}

} // namespace
