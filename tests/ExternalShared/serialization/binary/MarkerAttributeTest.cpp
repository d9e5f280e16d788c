#include "ExternalShared/serialization/records/BSAttributes.h"

#include <gtest/gtest.h>

#include <any>
#include <type_traits>

// The generator tells a member without a default from one whose default is "nothing".
TEST(MarkerAttributeTest, EveryAssignmentOfADefaultMarksItGiven) {
    BSMember plain(3);
    EXPECT_EQ(plain.Tag, 3);
    EXPECT_FALSE(plain.HasDefaultValue());
    plain.DefaultValue(std::any());
    EXPECT_TRUE(plain.HasDefaultValue());
    const BSMember withDefault(4, 7);
    EXPECT_TRUE(withDefault.HasDefaultValue());
    EXPECT_EQ(std::any_cast<int>(withDefault.DefaultValue()), 7);
    static_assert(std::is_base_of_v<StrippableAttribute, BSInclude>);
    static_assert(std::is_base_of_v<StrippableAttribute, BSSerializeDefaults>);
}
