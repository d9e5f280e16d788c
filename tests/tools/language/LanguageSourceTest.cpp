/*
 * Feeds small language sources to the parser and checks the rows or the error texts that come out.
 * ParseSource adds to the SourceResult it is given, so several sources can build up one table and
 * be checked against each other. A language line sets the language for the rows after it, and
 * errors carry the source name and a line number counted from 1. The required-key check runs
 * afterwards, on the finished table.
 */
#include "tools/language/LanguageSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using LanguageTool::ParseSource;
using LanguageTool::SourceResult;

TEST(LanguageSourceTest, RowsVariantsAndLanguages) {
    SourceResult result;
    // The source mixes a byte order mark, a comment, a CRLF ending and a blank line, none of which
    // may produce a row or an error.
    ParseSource("\xEF\xBB\xBF# texts\n"
                "language English 10\r\n"
                "\n"
                "play = Play\n"
                "rate = Rate us\n"
                "rate [iphone ipad] = Rate us, phone\n"
                "greeting =   Hello,\\nplayer  \n"
                "empty =\n"
                "language Deutsch 15\n"
                "play = Spielen\n",
                "English.txt", result);
    // The message after << is evaluated only on failure, so front() is not called on an empty
    // list.
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    const auto& rows = result.table->Entries;
    // Five rows, because the [iphone ipad] line joins the existing "rate" row as its second text.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0]->ID, "play");
    EXPECT_EQ(rows[0]->LanguageID, 10);
    EXPECT_FALSE((*rows[0]->PlatformDependentTexts)[0]->Targets) << "a plain text has no target list";
    ASSERT_EQ(rows[1]->PlatformDependentTexts->size(), 2u);
    EXPECT_EQ((*rows[1]->PlatformDependentTexts)[1]->Text, "Rate us, phone");
    EXPECT_EQ((*rows[1]->PlatformDependentTexts)[1]->Targets,
              (LanguangeEntryText::TargetList{"iphone", "ipad"}));
    // Outer spaces are trimmed, but the backslash and the n stay two characters; the parser does
    // not turn them into a line break.
    EXPECT_EQ((*rows[2]->PlatformDependentTexts)[0]->Text, "Hello,\\nplayer");
    EXPECT_EQ((*rows[3]->PlatformDependentTexts)[0]->Text, "");
    EXPECT_EQ(rows[4]->Language, "Deutsch");
    EXPECT_EQ(rows[4]->LanguageID, 15);
}

TEST(LanguageSourceTest, FaultsNameTheirLine) {
    struct Case {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"play = Play", "x.txt:1: a row before the first \"language\" line"},
        {"language English", "x.txt:1: expected \"language <name> <number>\""},
        {"language English ten", "x.txt:1: expected \"language <name> <number>\""},
        {"language English 10\nplay Play", "x.txt:2: expected \"<key> = <text>\""},
        {"language English 10\nplay = a\nplay = b", "x.txt:3: \"play\" is given twice in English"},
        {"language English 10\nrate [ios] = a", "x.txt:2: \"rate\" needs its plain text before a variant"},
        {"language English 10\nrate [] = a", "x.txt:2: an empty target list"},
        {"language English 10\nrate [ios = a",
         "x.txt:2: a target list is \"[word word]\" right before \"=\""},
        {"language English 10\nmy key = a",
         "x.txt:2: \"my key\" is not a key (letters, digits, \"_\", \".\", \"-\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        SourceResult result;
        ParseSource(c.source, "x.txt", result);
        // Exactly one error per fault, and a stop here before errors[0] is read from an empty
        // list.
        ASSERT_EQ(result.errors.size(), 1u);
        EXPECT_EQ(result.errors[0], c.error);
    }
}

TEST(LanguageSourceTest, ALaterSourceOfTheSameLanguageCannotRepeatAKey) {
    SourceResult result;
    ParseSource("language English 10\nplay = Play\n", "a.txt", result);
    ParseSource("language English 10\nplay = Go\n", "b.txt", result);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], "b.txt:2: \"play\" is given twice in English");
}

TEST(LanguageSourceTest, TheDefaultLanguageNeedsEveryKeyTheGameNames) {
    SourceResult result;
    ParseSource("language English 10\nplay = Play\nlanguage Deutsch 15\ncancel = Abbrechen\n", "x.txt",
                result);
    std::vector<std::string> errors;
    LanguageTool::CheckRequiredKeys(*result.table, "English", errors);
    // One less than all required keys: only "play" has an English row, while "cancel" exists just
    // in Deutsch and still counts as missing.
    EXPECT_EQ(errors.size(), LanguageTool::RequiredKeys().size() - 1);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "English has no text for \"cancel\""), errors.end())
        << "another language's row does not count";
}

} // namespace
