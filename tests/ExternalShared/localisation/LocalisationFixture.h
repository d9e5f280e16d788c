#pragma once

#include "ExternalShared/serialization/storage/PersistenceFixture.h"

#include "Engine/core/Random.h"
#include "Engine/resources/Resources.h"
#include "ExternalShared/localisation/LanguageManager.h"
#include "ExternalShared/localisation/LanguageRecordPairs.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One variant text: its text and its target words (none: no target list).
struct VariantText {
    std::string text;
    std::optional<std::vector<std::string>> targets;
};

inline std::shared_ptr<LanguageEntry> Row(std::string language, std::string id,
                                          std::vector<VariantText> texts) {
    auto entry = std::make_shared<LanguageEntry>();
    entry->Language = std::move(language);
    entry->ID = std::move(id);
    auto& list = entry->PlatformDependentTexts.emplace();
    for (VariantText& variant : texts) {
        auto text = std::make_shared<LanguangeEntryText>();
        text->Text = std::move(variant.text);
        if (variant.targets) text->Targets.emplace(variant.targets->begin(), variant.targets->end());
        list.push_back(std::move(text));
    }
    return entry;
}

inline std::shared_ptr<LanguageEntry> Row(std::string language, std::string id, std::string text) {
    return Row(std::move(language), std::move(id), std::vector<VariantText>{{std::move(text), std::nullopt}});
}

// The language table as a resource of the given rows, with the framework's statics put back
// after each test.
class LocalisationFixture : public PersistenceFixture {
protected:
    void TearDown() override {
        FrameworkStatics::ResetForTests();
        PersistenceFixture::TearDown();
    }

    static std::vector<std::uint8_t> TableBytes(std::vector<std::shared_ptr<LanguageEntry>> rows) {
        LanguageManager table;
        table.Entries = std::move(rows);
        return ByteSerializer::SerializeReturn(table);
    }

    // Installs the rows as the shipped asset; the next look-up reads it.
    static void ShipTable(std::vector<std::shared_ptr<LanguageEntry>> rows) {
        Engine::Resources::AddForTests("Generated/LanguageManager_bs", TableBytes(std::move(rows)));
    }
};
