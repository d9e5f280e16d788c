/*
 * Checks how C++ types are described in the terms of the generated language: their names,
 * container elements, generic definitions, attributes and cached metadata. The fixture registers a
 * handful of sample types and describes the two generic ones among them; the tests then look types
 * up with TypeOf and ask TypeExtension or TypeMetadata about them. Results that are types or
 * metadata are compared by address, so the tests depend on there being one object per type. The
 * last test stands apart and covers the plain marker attributes, which need no registration.
 */
#include "tools/codegen/TypeExtension.h"
#include "tools/codegen/EditorAids.h"
#include "tools/codegen/MarkerAttributes.h"
#include "tools/codegen/TypeMetadata.h"

#include "Engine/core/OrderedDictionary.h"
#include "Engine/reflect/ModuleBuilder.h"
#include "Engine/reflect/Registry.h"
#include "ExternalShared/collections/BufferedList.h"
#include "ExternalShared/collections/VaryingLists.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using Engine::Reflect::TypeInfo;
using Engine::Reflect::TypeOf;

namespace {

// Supplies a nested type and a nested generic, the two cases where the names treat the "+"
// differently.
struct Outer {
    struct Inner {};
    template <class T> struct Box {};
};
// Registered in the global namespace, as the generated language's own example.
struct GlobalOuter {
    struct Inner {};
};
// A plain class whose base is generic. It shows where a base counts, as in the raw generic match,
// and where only the exact type does, as in IsBufferedList.
class IntBufferList : public BufferedList<int> {};
struct Plain {};
struct Marked {};
// Carries no attribute of its own, so one found on it can only come from its base.
struct MarkedChild : Marked {};

// Registers the sample types before each test and clears both the registry and the state of
// TypeExtension after it, so that the descriptions made here do not stay behind for other tests.
class TypeExtensionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reflect::Registry::RegisterModule("CodegenTypes", [](Engine::Reflect::ModuleBuilder& m) {
            m.Class<Outer>("Outer", "Game");
            // The "+" marks nesting in a registered name. Two different types are registered as
            // "Outer+Inner", and only the namespace tells them apart.
            m.Class<Outer::Inner>("Outer+Inner", "Game");
            m.Class<GlobalOuter::Inner>("Outer+Inner");
            m.Class<BufferedList<int>>("BufferedList<Int32>").Generic();
            m.Class<Outer::Box<float>>("Outer+Box<Single>", "Game").Generic();
            m.Class<IntBufferList>("IntBufferList").Base<BufferedList<int>>();
            m.Class<Plain>("Plain", "Game");
            m.Class<Marked>("Marked").Attribute("DeepCloneAttribute");
            m.Class<MarkedChild>("MarkedChild").Base<Marked>();
        });
        // Both generics registered above are described as well. The standard containers used in
        // the tests get their names without such a call in this fixture.
        TypeExtension::DescribeGeneric<BufferedList<int>>();
        TypeExtension::DescribeGeneric<Outer::Box<float>>();
    }
    void TearDown() override {
        TypeExtension::ResetForTests();
        Engine::Reflect::Registry::ResetForTests();
    }
};

using StringToInts = Engine::OrderedDictionary<std::string, std::vector<int>>;

TEST_F(TypeExtensionTest, NamesFollowTheGeneratedLanguage) {
    struct Case {
        const TypeInfo& type;
        const char* name;
        const char* fullName;
    };
    // The short name drops the namespace of a plain type but keeps it for a nested one: Game.Plain
    // becomes Plain, while Game.Outer.Inner stays whole. Generic arguments follow the form of the
    // outer name, short within short and full within full. A shared_ptr takes the name of the type
    // it points to, as the generated language has no separate word for it.
    const Case cases[] = {
        {TypeOf<int>(), "Int32", "System.Int32"},
        {TypeOf<std::string>(), "String", "System.String"},
        {TypeOf<Plain>(), "Plain", "Game.Plain"},
        {TypeOf<Outer::Inner>(), "Game.Outer.Inner", "Game.Outer.Inner"},
        {TypeOf<GlobalOuter::Inner>(), "Outer.Inner", "Outer.Inner"},
        {TypeOf<std::vector<std::string>>(), "List<String>",
         "System.Collections.Generic.List<System.String>"},
        {TypeOf<StringToInts>(), "Dictionary<String, List<Int32>>",
         "System.Collections.Generic.Dictionary<System.String, "
         "System.Collections.Generic.List<System.Int32>>"},
        {TypeOf<std::vector<std::vector<Outer::Inner>>>(), "List<List<Game.Outer.Inner>>",
         "System.Collections.Generic.List<System.Collections.Generic.List<Game.Outer.Inner>>"},
        {TypeOf<std::set<float>>(), "HashSet<Single>", "System.Collections.Generic.HashSet<System.Single>"},
        {TypeOf<std::optional<int>>(), "Nullable<Int32>", "System.Nullable<System.Int32>"},
        {TypeOf<BufferedList<int>>(), "BufferedList<Int32>", "BufferedList<System.Int32>"},
        {TypeOf<std::shared_ptr<Plain>>(), "Plain", "Game.Plain"},
        // A nested generic: the simple name drops the outer type, the full name keeps the
        // definition's "+" (only non-generic names have it turned into ".").
        {TypeOf<Outer::Box<float>>(), "Box<Single>", "Game.Outer+Box<System.Single>"},
        {TypeOf<std::vector<Outer::Box<float>>>(), "List<Box<Single>>",
         "System.Collections.Generic.List<Game.Outer+Box<System.Single>>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypeExtension::GetName(c.type), c.name);
        // For a type that is present, the Safe variants must give the same text as the plain ones.
        EXPECT_EQ(TypeExtension::NameSafe(c.type), c.name);
        EXPECT_EQ(TypeExtension::GetFullName(c.type), c.fullName);
        EXPECT_EQ(TypeExtension::FullNameSafe(c.type), c.fullName);
    }
}

TEST_F(TypeExtensionTest, ContainerElementTypes) {
    const TypeInfo& list = TypeOf<std::vector<int>>();
    const TypeInfo& set = TypeOf<std::set<std::string>>();
    const TypeInfo& map = TypeOf<std::map<std::string, float>>();

    EXPECT_TRUE(TypeExtension::IsList(list));
    // The element type comes back as a pointer to the one TypeInfo of that type, so comparing
    // addresses is enough. A container of another kind gives nullptr, as the next line shows for a
    // set.
    EXPECT_EQ(TypeExtension::GetListElementType(list), &TypeOf<int>());
    EXPECT_EQ(TypeExtension::GetListElementType(set), nullptr);
    // Being a generic with one argument is not enough to count as a list.
    EXPECT_FALSE(TypeExtension::IsList(TypeOf<BufferedList<int>>()));

    EXPECT_TRUE(TypeExtension::IsHashSet(set));
    EXPECT_EQ(TypeExtension::GetHashSetElementType(set), &TypeOf<std::string>());
    EXPECT_EQ(TypeExtension::GetHashSetElementType(list), nullptr);

    EXPECT_TRUE(TypeExtension::IsDictionary(map));
    // Key and value are asked for separately. The key question answers nullptr for a list, which
    // has no key.
    EXPECT_EQ(TypeExtension::GetDictionaryKeyElementType(map), &TypeOf<std::string>());
    EXPECT_EQ(TypeExtension::GetDictionaryValueElementType(map), &TypeOf<float>());
    EXPECT_EQ(TypeExtension::GetDictionaryKeyElementType(list), nullptr);
}

TEST_F(TypeExtensionTest, RawGenericMatchWalksTheBases) {
    const GenericDefinition bufferedList = GenericDefinition::Of(TypeOf<BufferedList<int>>());
    // A definition is the namespace, the bare name and the number of type arguments. The argument
    // itself is gone, so BufferedList<int> stands for BufferedList of anything. The namespace is
    // empty because none was given at registration.
    EXPECT_EQ(bufferedList, (GenericDefinition{"", "BufferedList", 1}));
    EXPECT_TRUE(TypeExtension::IsSubclassOfRawGeneric(TypeOf<IntBufferList>(), bufferedList));
    // A type also matches its own definition, although the method's name speaks of a subclass.
    EXPECT_TRUE(TypeExtension::IsSubclassOfRawGeneric(TypeOf<BufferedList<int>>(), bufferedList));
    EXPECT_FALSE(TypeExtension::IsSubclassOfRawGeneric(TypeOf<Plain>(), bufferedList));

    // Written by hand instead of taken from a type, to show that the three parts alone make the
    // match work.
    const GenericDefinition list{"System.Collections.Generic", "List", 1};
    EXPECT_TRUE(TypeExtension::IsSubclassOfRawGeneric(TypeOf<std::vector<Plain>>(), list));
    // The search climbs from IntBufferList to BufferedList and finds no List on the way.
    EXPECT_FALSE(TypeExtension::IsSubclassOfRawGeneric(TypeOf<IntBufferList>(), list));
}

TEST_F(TypeExtensionTest, AttributesAreFoundOnBasesOnlyWhenInherited) {
    EXPECT_TRUE(TypeExtension::HasCustomAttribute(TypeOf<Marked>(), "DeepCloneAttribute", false));
    EXPECT_FALSE(TypeExtension::HasCustomAttribute(TypeOf<MarkedChild>(), "DeepCloneAttribute", false));
    // The last argument decides whether bases are searched. With false only the type itself is
    // looked at, so the same question fails in the line above.
    EXPECT_TRUE(TypeExtension::HasCustomAttribute(TypeOf<MarkedChild>(), "DeepCloneAttribute", true));
    EXPECT_FALSE(TypeExtension::HasCustomAttribute(TypeOf<Plain>(), "DeepCloneAttribute", true));
}

TEST_F(TypeExtensionTest, MetadataIsCachedPerType) {
    const TypeMetadata& first = TypeMetadata::Get<int>();
    // The template form and the TypeInfo form lead to the same cached object, so metadata can be
    // compared by address wherever it is used.
    EXPECT_EQ(&first, &TypeMetadata::Get(TypeOf<int>()));
    EXPECT_NE(&first, &TypeMetadata::Get<unsigned>());
    EXPECT_EQ(&first.AsType(), &TypeOf<int>());
}

TEST_F(TypeExtensionTest, MetadataPredicatesMatchOneTypeEach) {
    using Predicate = bool (TypeMetadata::*)() const;
    struct Case {
        const char* label;
        Predicate predicate;
        const TypeInfo& type;
    };
    // One row per predicate, each with a type of its own. A new row must not repeat a type,
    // because the loop expects a predicate to be true for any row that has the same type.
    const Case cases[] = {
        {"IsBoolean", &TypeMetadata::IsBoolean, TypeOf<bool>()},
        {"IsByte", &TypeMetadata::IsByte, TypeOf<std::uint8_t>()},
        {"IsInt32", &TypeMetadata::IsInt32, TypeOf<std::int32_t>()},
        {"IsUInt32", &TypeMetadata::IsUInt32, TypeOf<std::uint32_t>()},
        {"IsInt64", &TypeMetadata::IsInt64, TypeOf<std::int64_t>()},
        {"IsUInt16", &TypeMetadata::IsUInt16, TypeOf<std::uint16_t>()},
        {"IsUInt64", &TypeMetadata::IsUInt64, TypeOf<std::uint64_t>()},
        {"IsString", &TypeMetadata::IsString, TypeOf<std::string>()},
        {"IsSingle", &TypeMetadata::IsSingle, TypeOf<float>()},
        {"IsList", &TypeMetadata::IsList, TypeOf<std::vector<int>>()},
        {"IsHashset", &TypeMetadata::IsHashset, TypeOf<std::set<int>>()},
        {"IsDictionary", &TypeMetadata::IsDictionary, TypeOf<std::map<int, int>>()},
        {"IsBufferedList", &TypeMetadata::IsBufferedList, TypeOf<BufferedList<int>>()},
        {"IsVaryingVector3List", &TypeMetadata::IsVaryingVector3List, TypeOf<VaryingVector3List>()},
        {"IsVaryingVector2List", &TypeMetadata::IsVaryingVector2List, TypeOf<VaryingVector2List>()},
        {"IsVaryingIntList", &TypeMetadata::IsVaryingIntList, TypeOf<VaryingIntList>()},
        {"IsVaryingUInt16List", &TypeMetadata::IsVaryingUInt16List, TypeOf<VaryingUInt16List>()},
    };
    for (const Case& row : cases) {
        // Each predicate is tried on the types of all the rows, 17 * 17 = 289 checks, so one that
        // also accepts a neighbouring type, such as Int32 for UInt32, fails here.
        for (const Case& other : cases) {
            const bool expected = &row.type == &other.type;
            // The row's member pointer is called on the metadata of the other row's type.
            EXPECT_EQ((TypeMetadata::Get(other.type).*row.predicate)(), expected)
                << row.label << " of " << TypeExtension::GetFullName(other.type);
        }
    }
    EXPECT_FALSE(TypeMetadata::Get<IntBufferList>().IsBufferedList()) << "a subclass is not the list itself";
}

TEST_F(TypeExtensionTest, MetadataGenericArguments) {
    const TypeMetadata& map = TypeMetadata::Get<StringToInts>();
    EXPECT_TRUE(map.IsGenericType());
    // The arguments are metadata objects from the same cache, so they equal what Get returns for
    // the type directly.
    EXPECT_EQ(map.GetFirstGenericArgument(), &TypeMetadata::Get<std::string>());
    EXPECT_EQ(map.GetSecondGenericArgument(), &TypeMetadata::Get<std::vector<int>>());
    // Fatal, because the next line reads the second argument by index.
    ASSERT_EQ(map.GetGenericArguments().size(), 2u);
    EXPECT_EQ(map.GetGenericArguments()[1]->FullName(), "System.Collections.Generic.List<System.Int32>");

    const TypeMetadata& plain = TypeMetadata::Get<Plain>();
    EXPECT_FALSE(plain.IsGenericType());
    // A type that is not generic answers nullptr, so callers need to test the result before using
    // it.
    EXPECT_EQ(plain.GetFirstGenericArgument(), nullptr);
    EXPECT_EQ(plain.Namespace(), "Game");
    EXPECT_TRUE(plain.IsClass());
    EXPECT_FALSE(plain.IsValueType());
    EXPECT_TRUE(TypeMetadata::Get<int>().IsPrimitive());
    // A string is not primitive, although it has a predicate of its own next to those for the
    // number types.
    EXPECT_FALSE(TypeMetadata::Get<std::string>().IsPrimitive());
}

TEST(MarkerAttributesTest, HierarchyPatternPrefersTheSinglePattern) {
    HierarchyResolveAttribute attribute;
    attribute.Patterns = {"a*", "b*"};
    EXPECT_EQ(attribute.GetPattern(), (std::vector<std::string>{"a*", "b*"}));
    // Once the single pattern is set it replaces the list as a whole: the result is "c*" alone,
    // still as a list, and "a*" and "b*" are not added to it.
    attribute.Pattern = "c*";
    EXPECT_EQ(attribute.GetPattern(), (std::vector<std::string>{"c*"}));
    EXPECT_EQ(attribute.FilterType, HierarchyFilterTypeEnum::FieldName);
    // These flags are compile-time constants, so a wrong value stops the build instead of failing
    // the test.
    static_assert(HierarchyResolveAttribute::EditorOnly && !ReadOnlyAttribute::EditorOnly);
    static_assert(HelpBoxAttribute::AllowMultiple && !ButtonAttribute::AllowMultiple);
    EXPECT_FALSE(TarvoExtension::IsGUIDFileExists("0123"));
}

} // namespace
