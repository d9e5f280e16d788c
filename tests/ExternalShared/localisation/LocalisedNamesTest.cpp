/*
 * Checks the names the game shows against the language table that the build generated, then
 * against a small table parsed from source text. The first two tests ship no table of their own,
 * so they fail when the generated one loses a key or changes one of the listed texts. The last
 * test replaces the table resource before the manager is initialised and then switches to German.
 */
#include "ExternalShared/localisation/LocalisationFixture.h"

#include "ExternalShared/localisation/LanguageManagerGenerated.h"
#include "ExternalShared/serialization/loaders/LoaderSupport.h"
#include "tools/language/LanguageSource.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// The shipped table, as the build generated it into the generated resource root.
class LocalisedNamesTest : public LocalisationFixture {};

TEST_F(LocalisedNamesTest, TheGeneratedTableHoldsEveryKeyTheGameNames) {
    for (const std::string_view key : LanguageTool::RequiredKeys()) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(LanguageManager::Contains(key));
        // A missing key is returned as itself, so a required key also fails here when its text is
        // the same as the key.
        EXPECT_NE(LanguageManager::Get(key), key);
    }
    // The accessors run while this array is built, in the starting language. The {0} comes back as
    // it stands, not filled in.
    const std::pair<std::string, const char*> accessors[] = {
        {LanguageManagerGenerated::cancel(), "Cancel"},
        {LanguageManagerGenerated::endless_mode(), "Endless Mode"},
        {LanguageManagerGenerated::music(), "Music"},
        {LanguageManagerGenerated::options(), "Options"},
        {LanguageManagerGenerated::play(), "Play"},
        {LanguageManagerGenerated::score(), "Score: {0}"},
        {LanguageManagerGenerated::sound(), "Sound"},
        {LanguageManagerGenerated::yes(), "Yes"},
        {LanguageManagerGenerated::your_best(), "Your best: {0}"},
    };
    for (const auto& [text, expected] : accessors)
        EXPECT_EQ(text, expected);
}

TEST_F(LocalisedNamesTest, DataSingletonsNameThemselvesThroughTheTable) {
    EXPECT_EQ(Vexo::Loaders::LocalisedText("loading"), "loading")
        << "before start-up keys show as themselves";
    LanguageManager::Init();
    EXPECT_EQ(Vexo::Loaders::LocalisedText("loading"), "Loading...");
    EXPECT_EQ(LanguageManager::Instance()->Name(), "Loading...");
    // After start-up a key without a row still falls back to itself.
    EXPECT_EQ(Vexo::Loaders::LocalisedText("no_such_key"), "no_such_key");
}

TEST_F(LocalisedNamesTest, ASecondLanguageFromItsOwnSource) {
    LanguageTool::SourceResult source;
    LanguageTool::ParseSource("language English 10\nloading = Loading...\n"
                              "language Deutsch 15\nloading = Laden...\nplay = Spielen\n",
                              "fixture.txt", source);
    ASSERT_TRUE(source.errors.empty());
    // Takes the place of the generated table under the same resource name, so it has to be there
    // before the manager first looks for it.
    Engine::Resources::AddForTests("Generated/LanguageManager_bs",
                                   ByteSerializer::SerializeReturn(*source.table));
    LanguageManager::Init();
    LanguageManager::Language("Deutsch");
    EXPECT_EQ(Vexo::Loaders::LocalisedText("loading"), "Laden...");
    EXPECT_EQ(LanguageManagerGenerated::play(), "Spielen");
    // This source has no row for "yes" in either language, so the key shows.
    EXPECT_EQ(LanguageManagerGenerated::yes(), "yes");
}

} // namespace
