/*
 * Tests the second generation of the language manager, which picks a language by number and hands
 * out the dictionary of that language's class. The tests compare addresses, not contents: the
 * English dictionary is empty here, and equal content would not tell one language from another.
 */
#include "ExternalShared/localisation/LocalisationFixture.h"

#include "ExternalShared/localisation/v2/LanguageManager.h"
#include "ExternalShared/localisation/v2/Languages.h"

#include <gtest/gtest.h>

namespace {

namespace V2 = LanguageManagement::V2;

class SecondGenerationTest : public LocalisationFixture {};

class CountingListener : public V2::ILanguageChanged {
public:
    int calls = 0;
    void OnLanguageChanged() override { ++calls; }
};

TEST_F(SecondGenerationTest, LanguagesByNumberWithEnglishForAnyOther) {
    EXPECT_EQ(V2::LanguageManager::CurrentLanguage(), 10);
    const V2::LanguageDictionary& english = V2::LanguageManager::LoadLanguage(10);
    EXPECT_EQ(&english, &V2::EnglishLanguage::GetValues());
    // 42 lies just past 41, the highest number used in this test. Each of these gets the very
    // dictionary that belongs to number 10.
    for (const int outside : {-1, 42, 1000})
        EXPECT_EQ(&V2::LanguageManager::LoadLanguage(outside), &english);
    EXPECT_EQ(&V2::LanguageManager::LoadLanguage(15), &V2::GermanLanguage::GetValues());
    EXPECT_EQ(&V2::LanguageManager::LoadLanguage(41), &V2::ChineseTraditionalLanguage::GetValues());
    EXPECT_TRUE(english.empty());
    EXPECT_FALSE(V2::EnglishLanguage::Instance()->InBuild());
    EXPECT_EQ(V2::GermanLanguage::Static().SERIALIZED_RESOURCES_FILENAME, "Generated/GermanLanguage_bs");
}

TEST_F(SecondGenerationTest, ChangingTheNumberDropsTheDictionaryAndTellsListeners) {
    CountingListener listener;
    V2::LanguageManager::Listeners().push_back(&listener);
    // Reads the dictionary before the change, so that an English one is there to be dropped.
    // Without this the last check could pass on a first load.
    EXPECT_EQ(&V2::LanguageManager::LanguageEntries(), &V2::EnglishLanguage::GetValues());
    // Setting the number that is already current tells nobody.
    V2::LanguageManager::CurrentLanguage(10);
    EXPECT_EQ(listener.calls, 0);
    V2::LanguageManager::CurrentLanguage(14);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(&V2::LanguageManager::LanguageEntries(), &V2::FrenchLanguage::GetValues());
}

} // namespace
