// The colour database's records: their bytes, round trips, a black that stays black, unknown
// fields, empty list elements, every cut of the shipped asset, and the shipped data itself.

#include "support/GameFixture.h"

#include "Engine/resources/Resources.h"
#include "ExternalShared/localisation/LanguageManager.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/pictures/Images.h"

#include <vector>

namespace GameTests {

namespace {

using Quabb::AccessoryItem;
using Quabb::ColorDatabase;
using Quabb::DependencyType;
using Quabb::PauseButtonDefinition;
using Quabb::PauseButtonType;
using Quabb::PauseDependency;
using Bytes = std::vector<std::uint8_t>;

// Records are built in memory, written to bytes, read back and compared field by field, and the
// shipped database is checked both for its content and for how its bytes read when cut short.
// Button and Full supply the hand-made records. Objects and lists are optional, so the tests
// assert that one is there before they look inside it.
std::shared_ptr<PauseButtonDefinition> Button(PauseButtonType type, const char* key,
                                              std::vector<std::pair<DependencyType, bool>> dependencies) {
    auto button = std::make_shared<PauseButtonDefinition>();
    button->Image = std::make_shared<Vexo::VexoBundleObject>(std::string("icon-") + key);
    button->LanguageKey = key;
    button->Type = type;
    // Without dependencies the optional list stays unset instead of becoming an empty list, which
    // is what the test for left out defaults expects to read back.
    if (!dependencies.empty()) {
        button->Dependencies.emplace();
        for (const auto& [kind, isTrue] : dependencies) {
            auto dependency = std::make_shared<PauseDependency>();
            dependency->Dependency = kind;
            dependency->IsTrue = isTrue;
            button->Dependencies->push_back(dependency);
        }
    }
    return button;
}

// Fills every kind of record the round trip test looks at. The lists are optionals, so each needs
// emplace before the first push_back.
ColorDatabase Full() {
    ColorDatabase db;
    db.ShadowColor = {0.0f, 0.0f, 0.0f, 1.0f};
    db.SkinGradients.emplace();
    auto gradient = std::make_shared<Quabb::GradientColor>();
    gradient->StartColor = {1.0f, 0.5f, 0.0f, 1.0f};
    db.SkinGradients->push_back(gradient);
    db.ButtonThemes.emplace();
    auto theme = Quabb::ButtonTheme::CreateNew();
    theme->TextShadowColor = {0.0f, 0.0f, 0.0f, 1.0f};
    db.ButtonThemes->push_back(theme);
    db.BackgroundTextures.emplace();
    db.BackgroundTextures->push_back(std::make_shared<Vexo::VexoBundleObject>("sky"));
    db.PauseButtons.emplace();
    db.PauseButtons->push_back(Button(PauseButtonType::Exit, "exit", {}));
    db.PauseButtons->push_back(Button(PauseButtonType::Revive, "revive", {{DependencyType::FirstDeath, true}}));
    db.PlayerColor = std::make_shared<Quabb::RankingColor>();
    db.PlayerColor->RankColor = {1.0f, 1.0f, 0.0f, 1.0f};
    // The enemy colour is left at its defaults on purpose: the object itself must still be written
    // and come back, even with no value set in it.
    db.EnemyColor = std::make_shared<Quabb::RankingColor>();
    db.Accessories.emplace();
    auto hat = std::make_shared<AccessoryItem>();
    hat->Texture = std::make_shared<Vexo::VexoBundleObject>("hat");
    hat->ID = 3;
    hat->ShopOrder = 1;
    hat->NeedHair = true;
    db.Accessories->push_back(hat);
    return db;
}

} // namespace

class ColorDatabaseTest : public GameFixture {};

// Each ASSERT on a pointer or a size guards the front() or index after it; with EXPECT a missing
// list would end in a crash instead of a failed test.
TEST_F(ColorDatabaseTest, EveryRecordComesBackAsItWasWritten) {
    const Bytes bytes = ByteSerializer::SerializeReturn(Full());
    const auto back = ByteSerializer::Deserialize<ColorDatabase>(bytes);
    ASSERT_TRUE(back);
    // A black shadow (only its alpha stored) reads back black, not white.
    EXPECT_EQ(back->ShadowColor, (Engine::Color{0.0f, 0.0f, 0.0f, 1.0f}));
    ASSERT_TRUE(back->SkinGradients && back->SkinGradients->size() == 1);
    EXPECT_EQ(back->SkinGradients->front()->StartColor, (Engine::Color{1.0f, 0.5f, 0.0f, 1.0f}));
    ASSERT_TRUE(back->ButtonThemes && back->ButtonThemes->size() == 1);
    EXPECT_EQ(back->ButtonThemes->front()->TextShadowColor, (Engine::Color{0.0f, 0.0f, 0.0f, 1.0f}));
    // The editor label is not stored.
    EXPECT_TRUE(back->ButtonThemes->front()->Name.empty());
    ASSERT_TRUE(back->BackgroundTextures && back->BackgroundTextures->size() == 1);
    EXPECT_EQ(back->BackgroundTextures->front()->GUID(), "sky");
    ASSERT_TRUE(back->PauseButtons && back->PauseButtons->size() == 2);
    // Index 1 is the revive button, the second one pushed, so this also relies on the list keeping
    // its order.
    const PauseButtonDefinition& revive = *(*back->PauseButtons)[1];
    EXPECT_EQ(revive.Type, PauseButtonType::Revive);
    EXPECT_EQ(revive.LanguageKey, "revive");
    ASSERT_TRUE(revive.Dependencies && revive.Dependencies->size() == 1);
    EXPECT_EQ(revive.Dependencies->front()->Dependency, DependencyType::FirstDeath);
    EXPECT_TRUE(revive.Dependencies->front()->IsTrue);
    ASSERT_TRUE(back->PlayerColor && back->EnemyColor);
    EXPECT_EQ(back->PlayerColor->RankColor, (Engine::Color{1.0f, 1.0f, 0.0f, 1.0f}));
    ASSERT_TRUE(back->Accessories && back->Accessories->size() == 1);
    const AccessoryItem& hat = *back->Accessories->front();
    EXPECT_EQ(hat.Texture->GUID(), "hat");
    EXPECT_EQ(hat.ID, 3);
    EXPECT_EQ(hat.ShopOrder, 1);
    EXPECT_TRUE(hat.NeedHair);
}

// Values equal to their default take no bytes, and the reader has to arrive at the same values
// without them.
TEST_F(ColorDatabaseTest, DefaultsAreLeftOut) {
    // An exit button without dependencies: its image and key only; it reads back as Exit.
    const auto exit = Button(PauseButtonType::Exit, "exit", {});
    const Bytes exitBytes = ByteSerializer::SerializeReturn(*exit);
    const auto exitBack = ByteSerializer::Deserialize<PauseButtonDefinition>(exitBytes);
    ASSERT_TRUE(exitBack);
    EXPECT_EQ(exitBack->Type, PauseButtonType::Exit);
    EXPECT_FALSE(exitBack->Dependencies);
    // An accessory with every number zero is its texture alone.
    AccessoryItem plain;
    plain.Texture = std::make_shared<Vexo::VexoBundleObject>("t");
    const Bytes plainBytes = ByteSerializer::SerializeReturn(plain);
    ASSERT_FALSE(plainBytes.empty());
    // The first byte is a field key with the field number above its lowest three bits, so shifting
    // by 3 gives field 1, the texture.
    EXPECT_EQ(plainBytes[0] >> 3, 1);
    // Key byte, length byte and then the payload: if the total is 2 plus the stored length, no
    // other field follows. This counts on a payload short enough for a length of one byte, which a
    // texture named with one letter has.
    EXPECT_EQ(plainBytes.size(), static_cast<std::size_t>(2 + plainBytes[1]));
}

TEST_F(ColorDatabaseTest, UnknownFieldsAreSkippedAndEmptyElementsAreDefaults) {
    ColorDatabase db;
    db.Accessories.emplace();
    // A null element is written as an empty one, so the list keeps its length. It reads back as an
    // object with default values, not as null.
    db.Accessories->push_back(nullptr);
    Bytes bytes = ByteSerializer::SerializeReturn(db);
    // Field 9, a varint the reader does not know, in front.
    bytes.insert(bytes.begin(), {static_cast<std::uint8_t>(9 << 3), 0x05});
    const auto back = ByteSerializer::Deserialize<ColorDatabase>(bytes);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->Accessories && back->Accessories->size() == 1);
    ASSERT_NE(back->Accessories->front(), nullptr);
    EXPECT_EQ(back->Accessories->front()->ID, 0);
}

// Cuts the bytes at every length from 0 to one short of the whole. A cut may fall between two
// fields and still read well, or inside one and throw, so neither outcome is asserted.
TEST_F(ColorDatabaseTest, EveryCutOfTheShippedAssetFailsCleanly) {
    const std::shared_ptr<ColorDatabase> shipped = ColorDatabase::Instance();
    ASSERT_TRUE(shipped);
    const Bytes bytes = ByteSerializer::SerializeReturn(*shipped);
    // Makes sure there is real data to cut; with no bytes the loop below would not run and the
    // test would pass on nothing.
    ASSERT_GT(bytes.size(), 100u);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        // Each cut is copied into its own vector, so the reader gets a buffer that really ends
        // there and not a view into the longer one.
        const Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        // Whatever comes back, the read ends without a crash and within the bytes.
        try {
            (void)ByteSerializer::Deserialize<ColorDatabase>(part);
        } catch (const std::exception&) {
        }
    }
}

// These numbers are tied to the shipped asset, so a change to its themes, pause row or accessories
// has to be followed here.
TEST_F(ColorDatabaseTest, TheShippedDatabaseHoldsThePauseRowAndTheThemes) {
    const std::shared_ptr<ColorDatabase> db = ColorDatabase::Instance();
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->ButtonThemes);
    EXPECT_EQ(db->ButtonThemes->size(), 4u);
    EXPECT_NE(ColorDatabase::GetTheme(ColorDatabase::INDEX_THEME_GREEN), nullptr);
    // With four themes the valid indexes are 0 to 3, so 4 is the first one past the end and must
    // give null.
    EXPECT_EQ(ColorDatabase::GetTheme(4), nullptr);
    ASSERT_TRUE(db->PauseButtons);
    std::vector<PauseButtonType> types;
    for (const auto& button : *db->PauseButtons) {
        types.push_back(button->Type);
        EXPECT_FALSE(LanguageManager::Get(button->LanguageKey.value_or("")).empty());
    }
    // Comparing whole vectors checks the order as well as the set of buttons.
    EXPECT_EQ(types, (std::vector<PauseButtonType>{PauseButtonType::Exit, PauseButtonType::Restart,
                                                   PauseButtonType::Continue, PauseButtonType::Revive}));
    // Four accessories; the hat covers the hair, and past the list the question has no answer.
    ASSERT_TRUE(db->Accessories);
    EXPECT_EQ(db->Accessories->size(), 4u);
    EXPECT_EQ(ColorDatabase::AccessoryNeedsHair(0), std::optional<bool>(true));
    // Comparing with an optional that holds false keeps a real no apart from the missing answer at
    // index 4.
    EXPECT_EQ(ColorDatabase::AccessoryNeedsHair(3), std::optional<bool>(false));
    EXPECT_EQ(ColorDatabase::AccessoryNeedsHair(4), std::nullopt);
}

} // namespace GameTests
