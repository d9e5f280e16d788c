/*
 * Checks the entries that TypeOf builds from a C++ type: kind, size, names and the untyped
 * operations for lists, dictionaries, sets, optionals and pointers. These operations work on void
 * pointers, so the caller must pass objects of exactly the type the entry describes. Most tests
 * need no registration; the one that registers a type resets the registry itself, before and
 * after, because there is no fixture here to do it.
 */
#include "Engine/reflect/TypeOf.h"
#include "Engine/core/OrderedDictionary.h"
#include "Engine/reflect/ModuleBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace Engine::Reflect;

namespace {

struct Leaf {
    int value = 0;
};

// The pure virtual function makes this abstract, so no entry can offer to create it.
struct Pure {
    virtual ~Pure() = default;
    virtual void Run() = 0;
};

struct PrimitiveCase {
    const TypeInfo* info;
    Kind kind;
    const char* full_name;
    std::size_t size;
};

TEST(TypeOfTest, PrimitivesHaveTheirKindWidthAndPlatformName) {
    const PrimitiveCase cases[] = {
        {&TypeOf<bool>(), Kind::Bool, "System.Boolean", 1},
        {&TypeOf<std::int8_t>(), Kind::Int8, "System.SByte", 1},
        {&TypeOf<std::uint8_t>(), Kind::UInt8, "System.Byte", 1},
        {&TypeOf<std::int16_t>(), Kind::Int16, "System.Int16", 2},
        {&TypeOf<std::uint16_t>(), Kind::UInt16, "System.UInt16", 2},
        {&TypeOf<std::int32_t>(), Kind::Int32, "System.Int32", 4},
        {&TypeOf<std::uint32_t>(), Kind::UInt32, "System.UInt32", 4},
        {&TypeOf<std::int64_t>(), Kind::Int64, "System.Int64", 8},
        {&TypeOf<std::uint64_t>(), Kind::UInt64, "System.UInt64", 8},
        {&TypeOf<float>(), Kind::Float, "System.Single", 4},
        {&TypeOf<double>(), Kind::Double, "System.Double", 8},
        {&TypeOf<char16_t>(), Kind::Char16, "System.Char", 2},
        {&TypeOf<std::string>(), Kind::String, "System.String", sizeof(std::string)},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.full_name);
        EXPECT_EQ(c.info->kind, c.kind);
        EXPECT_EQ(c.info->FullName(), c.full_name);
        EXPECT_EQ(c.info->Namespace(), "System");
        EXPECT_EQ(c.info->size, c.size);
        // Of these types string alone is not a value type, matching the platform whose names are
        // used.
        EXPECT_EQ(c.info->is_value_type, c.kind != Kind::String);
        // Built-in types are found by name without a module having been registered for them.
        EXPECT_EQ(Registry::FindByName(c.full_name), c.info);
    }
    // Const is dropped, so both spellings share one entry and comparing addresses is enough to
    // compare types.
    EXPECT_EQ(&TypeOf<const int>(), &TypeOf<int>());
}

TEST(TypeOfTest, GenericNamesNestTheirArguments) {
    using Nested = Engine::OrderedDictionary<std::string, std::vector<int>>;
    // Name shortens the arguments as well, while FullName qualifies them at each level of nesting.
    EXPECT_EQ(TypeOf<Nested>().Name(), "Dictionary<String, List<Int32>>");
    EXPECT_EQ(TypeOf<Nested>().FullName(), "System.Collections.Generic.Dictionary<System.String, "
                                           "System.Collections.Generic.List<System.Int32>>");
    EXPECT_EQ(TypeOf<std::vector<std::string>>().FullName(),
              "System.Collections.Generic.List<System.String>");
    // A std::set keeps its elements sorted, yet it goes by the same HashSet name.
    EXPECT_EQ(TypeOf<std::set<int>>().Name(), "HashSet<Int32>");
    EXPECT_EQ(TypeOf<std::optional<int>>().FullName(), "System.Nullable<System.Int32>");
    EXPECT_TRUE(TypeOf<std::vector<int>>().is_generic);
}

TEST(TypeOfTest, NullableStringAndPointersAreNamedAfterTheirTarget) {
    const TypeInfo& text = TypeOf<std::optional<std::string>>();
    EXPECT_EQ(text.kind, Kind::Nullable);
    // An optional string takes the name of the string itself, whereas an optional int is wrapped
    // in System.Nullable.
    EXPECT_EQ(text.FullName(), "System.String");
    EXPECT_FALSE(text.is_value_type); // null is a valid value, unlike a nullable number
    EXPECT_TRUE(TypeOf<std::optional<int>>().is_value_type);

    // The pointer entry exists before its target is registered and follows the registration.
    const TypeInfo& pointer = TypeOf<std::shared_ptr<Leaf>>();
    EXPECT_EQ(pointer.kind, Kind::Pointer);
    EXPECT_EQ(pointer.element, &TypeOf<Leaf>());
    Registry::ResetForTests();
    Registry::RegisterModule("Names", [](ModuleBuilder& m) { m.Class<Leaf>("Leaf", "Tests.Data"); });
    // The reference was taken before Leaf had a registered name, so the name cannot have been
    // fixed when the entry was made.
    EXPECT_EQ(pointer.FullName(), "Tests.Data.Leaf");
    EXPECT_EQ(TypeOf<std::vector<std::shared_ptr<Leaf>>>().FullName(),
              "System.Collections.Generic.List<Tests.Data.Leaf>");
    // Removes Leaf again so that later tests in the same run do not find it registered.
    Registry::ResetForTests();
}

TEST(TypeOfTest, ListOperations) {
    const TypeInfo& info = TypeOf<std::vector<Leaf>>();
    ASSERT_EQ(info.kind, Kind::List);
    std::vector<Leaf> list;
    // Append adds a default element and returns its address to be filled in. The address is used
    // at once, since the next append may move the vector's storage.
    static_cast<Leaf*>(info.container.append(&list))->value = 4;
    static_cast<Leaf*>(info.container.append(&list))->value = 5;
    EXPECT_EQ(info.container.size(&list), 2u);
    std::vector<int> seen;
    // Lists share the callback form of dictionaries, so the key argument is there but null.
    info.container.for_each(&list, [&](const void* key, const void* v) {
        EXPECT_EQ(key, nullptr);
        seen.push_back(static_cast<const Leaf*>(v)->value);
    });
    EXPECT_EQ(seen, (std::vector<int>{4, 5}));
    info.container.clear(&list);
    EXPECT_TRUE(list.empty());
}

// Runs the same checks on both map types. "b" goes in before "a" so that insertion order and
// sorted order give different results.
template <class Map> void ExpectDictionaryKeepsFirstValueAndRefusesDuplicates() {
    const TypeInfo& info = TypeOf<Map>();
    ASSERT_EQ(info.kind, Kind::Dictionary);
    EXPECT_EQ(info.key, &TypeOf<std::string>());
    EXPECT_EQ(info.element, &TypeOf<int>());
    Map map;
    const std::string b = "b", a = "a";
    *static_cast<int*>(info.container.insert_key(&map, &b)) = 2;
    *static_cast<int*>(info.container.insert_key(&map, &a)) = 1;
    // A new key returns the address of its value to write to; a key already present returns null,
    // so the caller has nowhere to overwrite the 2.
    EXPECT_EQ(info.container.insert_key(&map, &b), nullptr);
    std::vector<std::string> keys;
    info.container.for_each(&map, [&](const void* k, const void* v) {
        keys.push_back(*static_cast<const std::string*>(k) + "=" +
                       std::to_string(*static_cast<const int*>(v)));
    });
    // std::map iterates by key whatever the order of insertion.
    if constexpr (std::is_same_v<Map, std::map<std::string, int>>) {
        EXPECT_EQ(keys, (std::vector<std::string>{"a=1", "b=2"}));
    } else {
        EXPECT_EQ(keys, (std::vector<std::string>{"b=2", "a=1"})); // insertion order
    }
    // Three inserts leave two entries, as the refused one added nothing.
    EXPECT_EQ(info.container.size(&map), 2u);
    info.container.clear(&map);
    EXPECT_EQ(info.container.size(&map), 0u);
}

TEST(TypeOfTest, DictionaryOperations) {
    ExpectDictionaryKeepsFirstValueAndRefusesDuplicates<Engine::OrderedDictionary<std::string, int>>();
    ExpectDictionaryKeepsFirstValueAndRefusesDuplicates<std::map<std::string, int>>();
}

TEST(TypeOfTest, SetOperations) {
    const TypeInfo& info = TypeOf<Engine::OrderedSet<int>>();
    ASSERT_EQ(info.kind, Kind::HashSet);
    Engine::OrderedSet<int> set;
    // Inserting 3 before 1 makes insertion order visible, since sorting would give 1, 3.
    const int three = 3, one = 1;
    EXPECT_TRUE(info.container.insert(&set, &three));
    EXPECT_TRUE(info.container.insert(&set, &one));
    EXPECT_FALSE(info.container.insert(&set, &three));
    std::vector<int> seen;
    info.container.for_each(&set,
                            [&](const void*, const void* v) { seen.push_back(*static_cast<const int*>(v)); });
    EXPECT_EQ(seen, (std::vector<int>{3, 1}));
    std::set<int> plain;
    // A std::set follows the same rule of true for a new element and false for a repeated one.
    EXPECT_TRUE(TypeOf<std::set<int>>().container.insert(&plain, &one));
    EXPECT_FALSE(TypeOf<std::set<int>>().container.insert(&plain, &one));
}

TEST(TypeOfTest, HolderOperations) {
    const TypeInfo& optional = TypeOf<std::optional<int>>();
    std::optional<int> number;
    EXPECT_FALSE(optional.holder.has_value(&number));
    // An empty holder gives null, so callers can test the result of get before reading it.
    EXPECT_EQ(optional.holder.get(&number), nullptr);
    *static_cast<int*>(optional.holder.emplace(&number)) = 7;
    // Emplace made a value inside the optional and returned its address, through which the 7 was
    // written.
    EXPECT_EQ(number, 7);
    optional.holder.reset(&number);
    EXPECT_FALSE(number.has_value());

    const TypeInfo& pointer = TypeOf<std::shared_ptr<Leaf>>();
    std::shared_ptr<Leaf> leaf;
    // The pointer starts out null; emplace creates the Leaf and leaves it owned by leaf.
    static_cast<Leaf*>(pointer.holder.emplace(&leaf))->value = 9;
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(static_cast<const Leaf*>(pointer.holder.get(&leaf))->value, 9);

    // No object can be made behind a pointer to an abstract class.
    EXPECT_EQ(TypeOf<std::shared_ptr<Pure>>().holder.emplace, nullptr);
    EXPECT_EQ(TypeOf<Pure>().create, nullptr);
    EXPECT_TRUE(TypeOf<Pure>().is_abstract);
}

TEST(TypeOfTest, ValuesAreCreatedZeroedAndAssignable) {
    const TypeInfo& info = TypeOf<double>();
    // A double that is merely default-initialized would hold an indeterminate value, so create has
    // to zero it.
    std::shared_ptr<void> value = info.create();
    EXPECT_EQ(*static_cast<double*>(value.get()), 0.0);
    const double source = 2.5;
    // Assign takes the target first and copies the source into the existing object.
    info.assign(value.get(), &source);
    EXPECT_EQ(*static_cast<double*>(value.get()), 2.5);
}

} // namespace
