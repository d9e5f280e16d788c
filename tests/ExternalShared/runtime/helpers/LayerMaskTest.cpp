/*
 * Layer numbers, layer names and bit masks are converted into one another and compared with worked
 * values. A mask is an int with bit n set for layer n, so layer 31 is the sign bit and gives a
 * negative number. The fixture names three layers before LayerHelper is first asked, because its
 * look-ups are kept after first use.
 */
#include "ExternalShared/runtime/helpers/LayerHelper.h"
#include "ExternalShared/runtime/helpers/LayerMaskExtensions.h"
#include "ExternalShared/runtime/helpers/LayersDefault.h"

#include "HelperFixture.h"

#include <climits>
#include <vector>

namespace {

using namespace HelperTests;
namespace Masks = Vexo::Extensions::LayerMaskExtensions;

class LayerMaskTest : public HelperTest {
protected:
    void SetUp() override {
        HelperTest::SetUp();
        Engine::Layers::SetName(4, "Water");
        Engine::Layers::SetName(5, "UI");
        Engine::Layers::SetName(31, "Top");
    }
};

TEST_F(LayerMaskTest, MaskOfOneLayer) {
    struct Case {
        int layer;
        int mask;
    };
    // The shift count wraps at 32, so layer 33 acts as layer 1 and gives 2. A negative layer gives
    // an empty mask instead of wrapping.
    for (Case c : {Case{0, 1}, Case{5, 32}, Case{31, INT_MIN}, Case{33, 2}, Case{-1, 0}, Case{-7, 0}})
        EXPECT_EQ(LayerHelper::GetMask(c.layer), c.mask) << c.layer;
    // Bits are combined with OR, so the repeated 5 changes nothing: 1 | 32 = 33.
    EXPECT_EQ(LayerHelper::GetMask(std::vector<int>{0, 5, 5}), 33);
    EXPECT_EQ(LayerHelper::GetMask(std::vector<int>{}), 0);
    EXPECT_EQ(LayersDefault::UI_LAYERMASK, LayerHelper::GetMask(LayersDefault::UI_LAYER));
    EXPECT_EQ(LayersDefault::WATER_LAYERMASK, LayerHelper::GetMask(LayersDefault::WATER_LAYER));
}

TEST_F(LayerMaskTest, NamesAndNumbersAreCachedOnFirstUse) {
    EXPECT_EQ(LayerHelper::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerHelper::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerHelper::LayerToName(4), "Water");
    EXPECT_EQ(LayerHelper::LayerToName(9), "");
    // Failed look-ups are cached as well: "UI" and "Nope" fill one table, 4 and 9 the other.
    EXPECT_EQ(LayerHelper::StringLayers().size(), 2u);
    EXPECT_EQ(LayerHelper::IntLayers().size(), 2u);

    // The caches are never refreshed: a later rename is not seen.
    Engine::Layers::SetName(4, "Lava");
    EXPECT_EQ(LayerHelper::LayerToName(4), "Water");
}

TEST_F(LayerMaskTest, NamesToMaskIgnoresUnknownNames) {
    EXPECT_EQ(Masks::NamesToMask({"Default", "UI"}), 33);
    EXPECT_EQ(Masks::NamesToMask({"UI", "Missing"}), 32);
    EXPECT_EQ(Masks::NamesToMask({"Missing"}), 0);
    EXPECT_EQ(Masks::NamesToMask({"Top"}), INT_MIN);
    EXPECT_EQ(Masks::Create(std::vector<std::string>{"Water"}), 16);
}

TEST_F(LayerMaskTest, MaskArithmetic) {
    // Layer 33 wraps to bit 1 here too, so bits 0 and 1 give 3.
    EXPECT_EQ(Masks::LayerNumbersToMask({0, 33}), 3);
    EXPECT_EQ(Masks::Create(std::vector<int>{31}), INT_MIN);
    EXPECT_TRUE(Masks::Contains(33, 5));
    EXPECT_TRUE(Masks::Contains(2, 33));
    EXPECT_FALSE(Masks::Contains(33, 4));
    EXPECT_EQ(Masks::Inverse(0), -1);
    EXPECT_EQ(Masks::AddToMask(1, {"UI", "Missing"}), 33);
    // Clearing bit 0 of the full mask leaves -2; the unknown name takes nothing away.
    EXPECT_EQ(Masks::RemoveFromMask(-1, {"Default", "Missing"}), -2); // bit 31 stays
}

TEST_F(LayerMaskTest, MaskToNamesSkipsUnnamedLayers) {
    // Layer 9 has no name, so its bit drops out of both the list and the joined text.
    const int mask = 1 | 32 | (1 << 9);
    EXPECT_EQ(Masks::MaskToNames(mask), (std::vector<std::string>{"Default", "UI"}));
    EXPECT_EQ(Masks::MaskToString(mask), "Default, UI");
    // Names come out in rising layer order, ending with the sign bit's layer.
    EXPECT_EQ(Masks::MaskToString(-1, "|"), "Default|Water|UI|Top");
    EXPECT_EQ(Masks::MaskToString(0), "");
}

} // namespace
