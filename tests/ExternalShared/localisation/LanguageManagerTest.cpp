/*
 * Follows a text from the table of language rows to what a caller is shown. The fixture ships one
 * table in which good rows are mixed with damaged ones; LanguageManager looks texts up in it for
 * the current language and build target, and LanguageKey adds formatting, patterns and rich-text
 * splitting on top. Bad data is logged and answered with the key, the raw text or the shipped
 * table, not with an exception. The manager, its listeners and the captured log are static state,
 * so tests clear the log or reset the statics where a count depends on it.
 */
#include "ExternalShared/localisation/LocalisationFixture.h"

#include "Engine/core/Log.h"
#include "ExternalShared/localisation/LanguageKey.h"
#include "ExternalShared/runtime/startup/Global.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Counts the captured messages that contain the fragment, so that a test can tell one report from
// two. Messages add up until ClearCaptured is called.
int LogLinesWith(std::string_view fragment) {
    const auto& lines = Engine::Log::Captured();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Engine::LogEntry& line) {
        return line.message.find(fragment) != std::string::npos;
    }));
}

class LanguageManagerTest : public LocalisationFixture {
protected:
    // The order of the rows matters to the tests: the first of the "repeated" rows must win, a log
    // line names row 6, and Red must come before Blue.
    void SetUp() override {
        LocalisationFixture::SetUp();
        // Built by hand because its text list is left unset, unlike "empty_row" below, which has a
        // list with nothing in it. Both must end up as a key without text.
        auto noTexts = std::make_shared<LanguageEntry>();
        noTexts->Language = "English";
        noTexts->ID = "no_texts";
        auto noKey = Row("English", "", "nameless");
        // Takes the ID away altogether, which is not the same as the empty ID passed to Row.
        noKey->ID.reset();
        ShipTable({
            Row("English", "play", "Play"),
            Row("Deutsch", "play", "Spielen"),
            Row("English", "repeated", "first"),
            Row("English", "repeated", "second"),
            Row("English", "empty_row", std::vector<VariantText>{}),
            noTexts,
            noKey,
            nullptr,
            Row("English", "after_bad_rows", "still here"),
            Row("English", "platform",
                {{"for phones of the other kind", {{"iphone"}}}, {"for android", {{"android"}}}}),
            Row("English", "no_match", {{"first text", {{"iphone"}}}, {"second text", {{"metro"}}}}),
            Row("English", "longer_target",
                {{"plain", std::nullopt}, {"television", {{"ios", "android_tv"}}}}),
            Row("English", "two_lines", "Line one\\nLine two"),
            Row("English", "empty_text", ""),
            Row("English", "score", "Score: {0}"),
            Row("English", "stray_brace", "Score {0"),
            Row("English", "Case", "upper"),
            Row("English", "color_red", "Red"),
            Row("English", "color_blue", "Blue"),
        });
    }
};

TEST_F(LanguageManagerTest, LooksUpTheCurrentLanguageAndTarget) {
    struct Case {
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"play", "Play"},                    // another language's row of the key has no say
        {"missing", "missing"},              // a key without a row shows as itself
        {"repeated", "first"},               // the first row of a repeated key wins
        {"empty_row", "empty_row"},          // a row without texts gives no text
        {"no_texts", "no_texts"},            // nor does one with no text list at all
        {"after_bad_rows", "still here"},    // the rows after bad ones are all there
        {"platform", "for android"},         // the variant meant for the target
        {"no_match", "first text"},          // no variant meant for it: the first
        {"longer_target", "television"},     // a longer target word that contains it
        {"two_lines", "Line one\nLine two"}, // backslash-n is a line break
        {"empty_text", ""},                  // an empty text is a text
        {"case", "case"},                    // keys are case-sensitive
        {"Case", "upper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(LanguageManager::Get(c.key), c.expected);
    }
    // Contains tells an empty text from no text at all: "empty_text" is there, while "empty_row"
    // is not, although the table has a row for it.
    EXPECT_TRUE(LanguageManager::Contains("empty_text"));
    EXPECT_FALSE(LanguageManager::Contains("missing"));
    EXPECT_FALSE(LanguageManager::Contains("empty_row"));
}

TEST_F(LanguageManagerTest, BadRowsAreSkippedWithOneLogLineEach) {
    (void)LanguageManager::CurrentLanguage();
    EXPECT_EQ(LogLinesWith("(\"repeated\") repeats a key"), 1);
    EXPECT_EQ(LogLinesWith("(\"empty_row\") has no text"), 1);
    EXPECT_EQ(LogLinesWith("(\"no_texts\") has no text"), 1);
    // Rows are counted from 0 across all languages, bad ones included, so the nameless row,
    // seventh in the table, is row 6.
    EXPECT_EQ(LogLinesWith("row 6 (\"\") has no key"), 1);
    // Built once: later look-ups do not report them again.
    (void)LanguageManager::Get("play");
    // The log has not been cleared since the first check, so a second report would raise this
    // count to 2.
    EXPECT_EQ(LogLinesWith("repeats a key"), 1);
}

TEST_F(LanguageManagerTest, FormatsWithPositionalArgumentsAndShowsBrokenTextsAsTheyAre) {
    struct Case {
        const char* key;
        std::vector<std::string> args;
        const char* expected;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"score", {"12"}, "Score: 12", false},
        {"missing {0}", {"12"}, "missing {0}", false}, // a missing key is not formatted
        {"stray_brace", {"12"}, "Score {0", true},     // a translation with a stray brace
        {"score", {}, "Score: {0}", true},             // a placeholder without its argument
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared for each case, so the count below belongs to this case alone.
        Engine::Log::ClearCaptured();
        EXPECT_EQ(LanguageManager::GetFormat(c.key, std::span<const std::string>(c.args)), c.expected);
        EXPECT_EQ(LogLinesWith("cannot be formatted"), c.logged ? 1 : 0);
    }
    // Single values can be passed without a list. A float is written without padding zeros: 2.5,
    // not 2.500000.
    EXPECT_EQ(LanguageManager::GetFormat("score", 7), "Score: 7");
    EXPECT_EQ(LanguageManager::GetFormat("score", 2.5f), "Score: 2.5");

    Engine::Log::ClearCaptured();
    EXPECT_EQ(LanguageManager::GetFormat("stray_brace", 1), "Score {0");
    // "stray_brace" was already reported in the loop above, and clearing the captured log does not
    // make the manager forget that. The failing "score" case came after it and was still logged,
    // so one report does not silence the others.
    EXPECT_EQ(LogLinesWith("cannot be formatted"), 0) << "reported once per table";
}

TEST_F(LanguageManagerTest, PositionalFormattingRules) {
    const std::vector<std::string> args = {"a", "b"};
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    // A text with any malformed or unknown placeholder gives no result at all, not a partly filled
    // one. "{2}" fails because two arguments end at index 1, and "{0:N2}" because a format after
    // the colon is not accepted here, unlike in StringExtension::Format. Doubled braces stand for
    // one literal brace, so "{{0}} {0}" gives "{0} a".
    const Case cases[] = {
        {"{1}{0}{1}", "bab"}, {"{{0}} {0}", "{0} a"}, {"plain", "plain"},       {"{", std::nullopt},
        {"}", std::nullopt},  {"{2}", std::nullopt},  {"{x}", std::nullopt},    {"{}", std::nullopt},
        {"{0", std::nullopt}, {"{-1}", std::nullopt}, {"{0:N2}", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LanguageFormat::TryFormat(c.text, args), c.expected);
    }
}

TEST_F(LanguageManagerTest, LanguageKeyValues) {
    LanguageKey twoLines("two_lines");
    EXPECT_EQ(twoLines.Value(), "Line one\nLine two");
    EXPECT_EQ(static_cast<std::string>(twoLines), twoLines.Value());
    // LineCount is the number of line breaks, not of lines: two lines give 1 and a single line
    // gives 0.
    EXPECT_EQ(twoLines.LineCount(), 1);
    EXPECT_EQ(LanguageKey("play").LineCount(), 0);
    EXPECT_EQ(LanguageKey("empty_text").ToString(), "empty_text") << "an empty text shows the key";
    EXPECT_EQ(LanguageKey("play").ToString(), "Play");
    EXPECT_EQ(LanguageKey("score").Format(3), "Score: 3");
    // This differs from LanguageManager::GetFormat, which returns a missing key with its
    // placeholder untouched.
    EXPECT_EQ(LanguageKey("missing {0}").Format(3), "missing 3") << "the value, here the key, is formatted";

    EXPECT_TRUE(LanguageKey().IsEmpty());
    EXPECT_TRUE(LanguageKey("").IsEmpty());
    EXPECT_FALSE(LanguageKey("play").IsEmpty());
    EXPECT_EQ(LanguageKey().Value(), "");
    EXPECT_EQ(LanguageKey().ToString(), "");
}

TEST_F(LanguageManagerTest, PatternKeysDrawAmongTheTextsOfMatchingKeys) {
    // The fixed seed makes the 64 draws the same in each run, so whether both colours turn up
    // cannot vary.
    Engine::Random::Seed(Engine::Random::TestSeed);
    LanguageKey colors("color_");
    // With pattern set, the key is matched against the keys of the table; "color_" has no row of
    // its own.
    colors.pattern = true;
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i)
        seen.insert(colors.Value());
    EXPECT_EQ(seen, (std::set<std::string>{"Blue", "Red"}));
    // The set above sorts its texts, so the order of the table can be checked only on this vector.
    EXPECT_EQ(LanguageManager::GetPattern("color_"), (std::vector<std::string>{"Red", "Blue"}))
        << "table order";

    LanguageKey nothing("zebra");
    nothing.pattern = true;
    // A pattern that matches nothing gives an empty text, whereas a plain key without a row would
    // show itself.
    EXPECT_EQ(nothing.Value(), "");
    EXPECT_TRUE(LanguageManager::GetPattern("zebra").empty());
}

// Notes its name together with a text looked up during the call, which shows that the new language
// is already in force when listeners are told. It can also take another listener off the list in
// the middle of a round. calls must be set before the first notice, since it is used without a
// null check.
class RecordingListener : public ILanguageChanged {
public:
    std::vector<std::string>* calls = nullptr;
    std::string name;
    ILanguageChanged* removeOnCall = nullptr;
    void OnLanguageChanged() override {
        calls->push_back(name + ":" + LanguageManager::Get("play"));
        if (removeOnCall) LanguageManager::RemoveListener(removeOnCall);
    }
};

TEST_F(LanguageManagerTest, ChangingTheLanguageRebuildsAndTellsTheListenersInOrder) {
    std::vector<std::string> calls;
    RecordingListener first, second, third;
    first.calls = second.calls = third.calls = &calls;
    first.name = "first";
    second.name = "second";
    third.name = "third";
    second.removeOnCall = &third; // a listener that leaves while others are told is not told
    LanguageManager::AddListener(&first);
    LanguageManager::AddListener(&second);
    LanguageManager::AddListener(&third);
    // Asks for the pattern in the first language so that a result exists to go stale; the check
    // after the change would otherwise prove nothing.
    EXPECT_EQ(LanguageManager::GetPattern("play").size(), 1u);

    LanguageManager::Language("English");
    EXPECT_TRUE(calls.empty()) << "the same language changes nothing";

    LanguageManager::Language("Deutsch");
    // third is absent because second removed it before its turn, so the round has to cope with a
    // list that shrinks while it is being walked.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:Spielen", "second:Spielen"}));
    EXPECT_EQ(LanguageManager::GetPattern("play"), (std::vector<std::string>{"Spielen"}))
        << "patterns dropped";
    EXPECT_EQ(LanguageManager::Get("score"), "score") << "no German row: the key";

    LanguageManager::Language("Nowhere");
    EXPECT_EQ(LanguageManager::Get("play"), "play") << "a language without rows shows keys";

    LanguageManager::Language(LanguageManager::DefaultLanguage);
    // Returning to the default language has told the listeners as well, so those calls are dropped
    // before the ones for the build target are counted.
    calls.clear();
    EXPECT_EQ(LanguageManager::CurrentTarget(), BuildTargetHelper::CurrentBuildTarget());
    LanguageManager::SetCurrentBuildTarget("iphone");
    EXPECT_EQ(LanguageManager::Get("platform"), "for phones of the other kind");
    LanguageManager::SetCurrentBuildTarget("iphone");
    // Two changes of target times the two listeners still registered make 4.
    EXPECT_EQ(calls.size(), 4u) << "the same target still tells every listener";
    // The listeners are locals registered by address, so they must be taken off before the test
    // returns. third is already gone.
    LanguageManager::RemoveListener(&first);
    LanguageManager::RemoveListener(&second);
}

TEST_F(LanguageManagerTest, RichTextRunsFillTheEvenSlots) {
    using Lines = LanguageKey::Elements;
    struct Case {
        const char* text;
        Lines expected;
    };
    // Text goes into slots 0, 2, 4 and so on, and each tag leaves an empty string in the odd slot
    // between. "<b>bold</b>" therefore starts and ends with an empty run around "bold". A line
    // break starts a new inner list, and an empty text still gives one line with one empty run.
    // Once a tag is closed, a further ">" is plain text, as in "d>e".
    const Case cases[] = {
        {"plain", {{"plain"}}},
        {"a<b>c", {{"a", "", "c"}}},
        {"<b>bold</b> text\nnext", {{"", "", "bold", "", " text"}, {"next"}}},
        {"a>b", {{"a>b"}}}, // a ">" that no "<" opened is text
        {"a>b<c>d>e", {{"a>b", "", "d>e"}}},
        {"x<y", {{"x", "", ""}}}, // an unclosed tag is left out
        {"", {{""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LanguageKey::SplitRichText(c.text, "\n"), c.expected);
    }
    EXPECT_EQ(LanguageKey("two_lines").elements(), (Lines{{"Line one"}, {"Line two"}}));
    // Arguments are put in before the text is split, so tags inside an argument count as markup:
    // "Score: <b>1</b>" gives five slots.
    EXPECT_EQ(LanguageKey("score").FormatedElements(std::vector<std::string>{"<b>1</b>"}),
              (Lines{{"Score: ", "", "1", "", ""}}));
}

TEST_F(LanguageManagerTest, AnUnreadableTableShowsKeysAndSaysSo) {
    // Removes the table the fixture shipped. This has to come before the first look-up, since a
    // table that is already built would be used again.
    Engine::Resources::ResetForTests();
    Engine::Resources::AddForTests("Generated/LanguageManager_bs", {0x0A, 0x7F, 0x01});
    EXPECT_EQ(LanguageManager::Get("play"), "play");
    EXPECT_EQ(LogLinesWith("language table could not be read"), 1);
}

// An override too short to hold a row is damaged like any other unreadable override: it says so
// and the shipped table stands in, where it used to give an empty table without a word.
TEST_F(LanguageManagerTest, OverridesTooShortOrDamagedAreLoggedAndTheShippedTableStandsIn) {
    // These strings are made from plain literals, which end at the first zero byte, so a new case
    // that contains one needs an explicit length.
    const std::vector<std::pair<const char*, std::string>> overrides = {
        {"empty", ""},
        {"one byte", "\x08"},
        {"two bytes", "\x0A\x7F"},
        {"a cut row", "\x0A\x7F\x01"},
    };
    std::filesystem::create_directories(Documents());
    const std::string file = Documents() + "LanguageManager_bs.bytes";
    for (const auto& [name, bytes] : overrides) {
        SCOPED_TRACE(name);
        Engine::Log::ClearCaptured();
        WriteFile(file, bytes);
        // Must come after the file is written and before the look-up. Otherwise the table from the
        // round before would answer, and the new override would be neither read nor logged.
        FrameworkStatics::ResetForTests(); // the table and its loaded asset
        // The capital letter matters: "Play" comes from the shipped table, while "play" would be
        // the key shown for want of one.
        EXPECT_EQ(LanguageManager::Get("play"), "Play");
        EXPECT_EQ(LogLinesWith("Data override " + file), 1);
    }
}

} // namespace
