// The collision matrix: the queries every game part reads it through, its binary record, and
// the asset the build ships.

#include "support/GameFixture.h"

#include "Scripts/data/PlatformData.h"
#include "Scripts/player/PlayerController.h"

namespace GameTests {

namespace {

using Quabb::PlatformData;
using Quabb::PlatformTypes;
using Quabb::PlayerController;
using Quabb::PlayerForms;

// Builds a mask with one bit per form value: Bits({5, 1}) is 32 + 2 = 34. Order and repeats do not
// matter, since the bits are joined with OR.
int Bits(std::initializer_list<int> bits) {
    int mask = 0;
    for (int bit : bits)
        mask |= 1 << bit;
    return mask;
}

// Masks for the first kinds only; the rest accept nothing.
PlatformData Matrix(std::vector<int> masks) {
    PlatformData data;
    // The index in the list is the kind's value, so a leading 0 stands for PlatformTypes::None and
    // the second mask for Standard. Padding to PlatformTypeCount gives the kinds left out a mask
    // of 0.
    masks.resize(Quabb::PlatformTypeCount, 0);
    data.CollisionMatrix = std::move(masks);
    return data;
}

BufferedList<PlayerForms> Forms(std::initializer_list<PlayerForms> forms) {
    BufferedList<PlayerForms> list;
    for (PlayerForms form : forms)
        list.Add(form);
    return list;
}

std::vector<int> AsInts(const BufferedList<PlayerForms>& list) {
    std::vector<int> values;
    // Length bounds the copy, so entries of Buffer past it never take part in a comparison.
    for (int i = 0; i < list.Length; ++i)
        values.push_back(static_cast<int>(list.Buffer[i]));
    return values;
}

// A record read from its first byte, with no object to start from.
std::shared_ptr<PlatformData> Read(const std::vector<std::uint8_t>& bytes) {
    // Prepares the reader before each record. A record with no bytes comes back as null, so a test
    // has to check the result before using it.
    ByteSerializer::InitializeRead();
    return ByteSerializer::Deserialize<PlatformData>(bytes);
}

class PlatformDataTest : public GameFixture {};

TEST_F(PlatformDataTest, FirstSuitableFormTable) {
    struct Case {
        const char* name;
        int mask;
        PlayerForms first;
    };
    // The lowest set bit that names a form wins: mask 34 has bits 1 and 5, so the answer is
    // Humanoid, value 1. Bits 11 and 20 name no form and count as nothing, whereas bit 0 is an
    // answer of its own, None, and does not lead to the fallback.
    const std::vector<Case> cases = {
        {"lowest allowed form", Bits({5, 1}), PlayerForms::Humanoid},
        {"only a high form", Bits({10}), PlayerForms::LightningRod},
        {"bit 0 alone is the dead form", Bits({0}), PlayerForms::None},
        {"no bit in range falls back to Humanoid", Bits({11, 20}), PlayerForms::Humanoid},
        {"nothing at all falls back to Humanoid", 0, PlayerForms::Humanoid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlatformData data = Matrix({0, c.mask});
        EXPECT_EQ(PlayerController::GetFirstSuitablePlayerform(data, PlatformTypes::Standard), c.first);
    }
}

TEST_F(PlatformDataTest, FormsForAListOfKindsTable) {
    struct Case {
        const char* name;
        std::vector<int> masks; // by kind value
        std::vector<PlatformTypes> kinds;
        std::vector<int> forms;
    };
    // Each kind in turn adds its lowest accepted form that is not yet in the buffer. With bits 1
    // and 5, the first Standard takes 1 and the second finds it taken and adds 5. Unlike the
    // single-kind query there is no fallback to Humanoid, so the result can be shorter than the
    // list of kinds.
    const std::vector<Case> cases = {
        {"a repeated kind offers its second form",
         {0, Bits({1, 5})},
         {PlatformTypes::Standard, PlatformTypes::Standard},
         {1, 5}},
        {"a repeated kind with one form offers it once",
         {0, Bits({1})},
         {PlatformTypes::Standard, PlatformTypes::Standard},
         {1}},
        {"a later kind whose only form is taken adds nothing",
         {0, Bits({4}), Bits({4})},
         {PlatformTypes::Standard, PlatformTypes::Water},
         {4}},
        {"kinds in list order",
         {0, Bits({1}), Bits({4})},
         {PlatformTypes::Water, PlatformTypes::Standard},
         {4, 1}},
        {"a kind that accepts nothing adds nothing",
         {0, 0, Bits({4})},
         {PlatformTypes::Standard, PlatformTypes::Water},
         {4}},
        {"a kind beyond the matrix accepts nothing",
         {0, Bits({1})},
         {static_cast<PlatformTypes>(40), PlatformTypes::Standard},
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlatformData data = Matrix(c.masks);
        BufferedList<PlatformTypes> kinds;
        for (PlatformTypes kind : c.kinds)
            kinds.Add(kind);
        // The Spider entry would lead the result if the query appended to what it was given.
        BufferedList<PlayerForms> buffer = Forms({PlayerForms::Spider}); // stale content is cleared
        PlayerController::GetFirstSuitablePlayerForms(data, kinds, buffer);
        EXPECT_EQ(AsInts(buffer), c.forms);
    }
}

TEST_F(PlatformDataTest, MayStandTestsTheFormsBit) {
    const PlatformData data = Matrix({0, Bits({1}), Bits({4, 7})});
    EXPECT_TRUE(PlayerController::MayStand(data, PlatformTypes::Standard, PlayerForms::Humanoid));
    EXPECT_FALSE(PlayerController::MayStand(data, PlatformTypes::Standard, PlayerForms::Fish));
    EXPECT_TRUE(PlayerController::MayStand(data, PlatformTypes::Water, PlayerForms::Mole));
    EXPECT_FALSE(PlayerController::MayStand(data, PlatformTypes::Water, PlayerForms::None));
    // Water's mask above has Fish's bit 4 set, so this refusal comes from the absent list and not
    // from the pair of kind and form.
    EXPECT_FALSE(PlayerController::MayStand(PlatformData{}, PlatformTypes::Water, PlayerForms::Fish))
        << "no matrix lets nobody stand";
}

TEST_F(PlatformDataTest, BinaryRecordKeepsNoListApartFromAnEmptyOne) {
    struct Case {
        const char* name;
        std::optional<std::vector<int>> matrix;
        std::vector<std::uint8_t> bytes;
    };
    // Key 10 is field 1 with a length; then come the block's length, the entry count and the
    // entries as varints. In the last row 300 takes two bytes, 0xAC 0x02, which is 44 + 2 * 128,
    // so three entries and their count fill five bytes.
    const std::vector<Case> cases = {
        {"no list writes nothing", std::nullopt, {}},
        {"an empty list is a block with count 0", std::vector<int>{}, {10, 1, 0}},
        {"entries follow the count", std::vector<int>{0, 2, 300}, {10, 5, 3, 0, 2, 0xAC, 0x02}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformData data;
        data.CollisionMatrix = c.matrix;
        const std::vector<std::uint8_t> bytes = ByteSerializer::SerializeReturn(data);
        EXPECT_EQ(bytes, c.bytes);
        const std::shared_ptr<PlatformData> back = Read(bytes);
        // An absent list writes no bytes, so nothing in the record says that an object was there.
        // Only the three bytes 10, 1, 0 set an empty list apart from it.
        if (!c.matrix) {
            EXPECT_EQ(back, nullptr) << "an empty record with no object given reads as none";
        } else {
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->CollisionMatrix, c.matrix);
        }
    }
}

TEST_F(PlatformDataTest, ReaderSkipsUnknownFieldsAndRefusesOverlongCounts) {
    // Field 2 (varint 7) before the matrix, which the reader does not know.
    const std::vector<std::uint8_t> withUnknown = {16, 7, 10, 2, 1, 6};
    auto back = Read(withUnknown);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->CollisionMatrix, (std::vector<int>{6}));

    // A count far beyond the bytes of the block must not reserve memory for it.
    const std::vector<std::uint8_t> overlong = {10, 6, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 1};
    std::shared_ptr<PlatformData> result;
    EXPECT_ANY_THROW(result = Read(overlong));
}

TEST_F(PlatformDataTest, ShippedMatrixGivesEachKindItsOwnForm) {
    const std::shared_ptr<PlatformData> data = PlatformData::Instance();
    ASSERT_TRUE(data->CollisionMatrix.has_value()) << "the generated asset is found";
    const std::vector<std::pair<PlatformTypes, PlayerForms>> pairs = {
        {PlatformTypes::Standard, PlayerForms::Humanoid},
        {PlatformTypes::Water, PlayerForms::Fish},
        {PlatformTypes::Ventillator, PlayerForms::Balloon},
        {PlatformTypes::Ice, PlayerForms::Skate},
        {PlatformTypes::Minefield, PlayerForms::Mole},
        {PlatformTypes::Web, PlayerForms::Spider},
        {PlatformTypes::Turretfield, PlayerForms::Bulletproof},
        {PlatformTypes::Wall, PlayerForms::Spiked},
        {PlatformTypes::ElectricField, PlayerForms::LightningRod},
        {PlatformTypes::GasField, PlayerForms::GasMask},
    };
    for (const auto& [kind, form] : pairs) {
        // Equality, not a bit test: a kind that accepted a second form would fail here even if its
        // first form were right. Water, for instance, must be exactly 1 << 4 = 16.
        EXPECT_EQ(data->MaskOf(kind), 1 << static_cast<int>(form)) << static_cast<int>(kind);
        // The overload without a matrix argument has to give the same answer as the shipped asset.
        EXPECT_EQ(PlayerController::GetFirstSuitablePlayerform(kind), form);
    }
    EXPECT_EQ(data->MaskOf(PlatformTypes::None), 0);
}

} // namespace

} // namespace GameTests
