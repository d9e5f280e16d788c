/*
 * Exercises the type registry from registration to lookup, access and failure. RegisterModule
 * hands a ModuleBuilder to a function, which fills in the TypeInfo entries that TypeOf and
 * FindByName then return. Many tests share RegisterCommon, whose central type Item mixes bases, an
 * interface, private data, statics and a computed property. Registry and log are global state, so
 * the fixture resets them around each test, and tests that register the same names in a loop reset
 * the registry on each pass.
 */
#include "Engine/reflect/Registry.h"
#include "Engine/core/Log.h"
#include "Engine/reflect/ModuleBuilder.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine::Reflect;

namespace {

struct IMarker {
    virtual ~IMarker() = default;
};
// Item names only this interface, so reaching IMarker from Item takes a second step through it.
struct IDerivedMarker : IMarker {};

// Base has no virtual table of its own, so inside Item it does not start at offset 0.
struct Base {
    // A value unlike Item's own defaults, so a read through a wrongly adjusted pointer is likely
    // to show.
    int base_value = 11;
};

// The values have a gap, so a lookup by value cannot be mistaken for one by position: 7 is Dark,
// the second enumerator, and 3 is nothing.
enum class Shade : std::uint8_t { Light = 1, Dark = 7 };

// Has three direct bases, so a pointer to one of its base parts can differ from a pointer to the
// whole object. Code that holds an Item as void* must therefore convert through the registry
// before using it as a base.
class Item : public Record, public Base, public IDerivedMarker {
public:
    int a = 1;
    std::string label = "x";
    Shade shade = Shade::Dark;
    static inline int counter = 3;
    static constexpr int kLimit = 5;

    int B() const { return b_; }
    void SetB(int value) { b_ = value; }
    static void Touch() { ++touched; }
    // Counts calls to Touch and is not set back between tests, so a test has to compare with the
    // count it read beforehand.
    static inline int touched = 0;

    // Being a member lets the registration name the private c_.
    static void Register(ModuleBuilder& m);

private:
    int b_ = 0;
    int c_ = 2;
};

// Fields, properties, statics and constants share one member list in the order of these calls,
// eight in all, while Touch goes to the methods. The property "doubled" has a getter alone, which
// makes it read-only, and "c" is private yet marked for JSON.
void Item::Register(ModuleBuilder& m) {
    m.Class<Item>("Item", "Tests.Data")
        .Base<Base>()
        .Implements<IDerivedMarker>()
        .SerializeStatics()
        .Rename("old", "a")
        .Delete("gone")
        .Attribute("JsonLoader")
        .Field("a", &Item::a)
        .Property("b", &Item::B, &Item::SetB)
        .Field("c", &Item::c_, MemberFlags::Private | MemberFlags::JsonSerialize)
        .StaticField("counter", &Item::counter, MemberFlags::JsonIgnore)
        .Constant("kLimit", &Item::kLimit)
        .Field("label", &Item::label, MemberFlags::NotEngineJson)
        .Field("shade", &Item::shade)
        .Property("doubled", [](const Item& item) { return item.a * 2; })
        .StaticMethod("Touch", &Item::Touch, MemberFlags::Private);
}

// Left out of RegisterCommon, so tests can register it themselves or use it as a type unrelated to
// Item.
struct Widget {
    int size = 0;
};
struct Meters {
    double value = 0;
};
struct OtherWidget {};

// The order here is the order the module lists its types in, with the interfaces, the base and the
// enum ahead of the Item that refers to them.
void RegisterCommon(ModuleBuilder& m) {
    m.Interface<IMarker>("IMarker", "Tests.Data");
    m.Interface<IDerivedMarker>("IDerivedMarker", "Tests.Data").Implements<IMarker>();
    m.Struct<Base>("Base", "Tests.Data").Field("base_value", &Base::base_value, MemberFlags::Protected);
    m.Enum<Shade>("Shade", "Tests.Data").Value("Light", Shade::Light).Value("Dark", Shade::Dark);
    Item::Register(m);
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Registry::ResetForTests();
        // Captured output lets the failure tests look for the logged reason.
        TestSupport::CaptureLog();
    }
    void TearDown() override {
        Registry::ResetForTests();
        Engine::Log::ResetForTests();
    }
};

TEST_F(RegistryTest, TypesJoinTheirModuleInDeclarationOrder) {
    const Module& module = Registry::RegisterModule("Common", &RegisterCommon);
    std::vector<std::string> names;
    for (const TypeInfo* t : module.types)
        names.push_back(t->FullName());
    EXPECT_EQ(names, (std::vector<std::string>{"Tests.Data.IMarker", "Tests.Data.IDerivedMarker",
                                               "Tests.Data.Base", "Tests.Data.Shade", "Tests.Data.Item"}));
    EXPECT_EQ(Registry::FindModule("Common"), &module);
    EXPECT_EQ(Registry::FindByName("Tests.Data.Item"), &TypeOf<Item>());
    // Lookup takes the full name, so the short name of a type with a namespace finds nothing.
    EXPECT_EQ(Registry::FindByName("Item"), nullptr);
    EXPECT_EQ(TypeOf<Item>().Name(), "Item");
    EXPECT_EQ(TypeOf<Item>().Namespace(), "Tests.Data");
}

TEST_F(RegistryTest, GlobalNamespaceTypesAreNamedPlainly) {
    Registry::RegisterModule("Plain", [](ModuleBuilder& m) { m.Class<Widget>("Widget"); });
    // With no namespace there is no leading dot either.
    EXPECT_EQ(TypeOf<Widget>().FullName(), "Widget");
    EXPECT_EQ(Registry::FindByName("Widget"), &TypeOf<Widget>());
}

TEST_F(RegistryTest, MembersEnumerateInDeclarationOrderWithTheirFlags) {
    Registry::RegisterModule("Common", &RegisterCommon);
    // One row for each member, in registration order. Properties have is_field false, and a
    // constant counts as a static field that is also const.
    struct Expected {
        const char* name;
        bool is_field, is_static, is_const;
        Access access;
        bool json_serialize, json_ignore, engine_json;
    };
    const Expected expected[] = {
        {"a", true, false, false, Access::Public, false, false, true},
        {"b", false, false, false, Access::Public, false, false, true},
        {"c", true, false, false, Access::Private, true, false, true},
        {"counter", true, true, false, Access::Public, false, true, true},
        {"kLimit", true, true, true, Access::Public, false, false, true},
        {"label", true, false, false, Access::Public, false, false, false},
        {"shade", true, false, false, Access::Public, false, false, true},
        {"doubled", false, false, false, Access::Public, false, false, true},
    };
    const TypeInfo& item = TypeOf<Item>();
    // Stops the test before the loop could index past a shorter list.
    ASSERT_EQ(item.members.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const MemberInfo& m = item.members[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(m.name, e.name);
        EXPECT_EQ(m.is_field, e.is_field);
        EXPECT_EQ(m.is_static, e.is_static);
        EXPECT_EQ(m.is_const, e.is_const);
        EXPECT_EQ(m.access, e.access);
        EXPECT_EQ(m.json_serialize, e.json_serialize);
        EXPECT_EQ(m.json_ignore, e.json_ignore);
        EXPECT_EQ(m.engine_json, e.engine_json);
        // The list holds the type's own members; base_value is absent from it and is found through
        // FindMember below.
        EXPECT_EQ(m.declaring, &item);
    }
    // Index 1 is the property "b", whose type comes from its accessors, and index 6 is "shade".
    EXPECT_EQ(item.members[1].type, &TypeOf<int>());
    EXPECT_EQ(item.members[6].type, &TypeOf<Shade>());
    EXPECT_TRUE(item.json_serialize_statics);
    EXPECT_EQ(item.json_renames, (std::vector<std::pair<std::string, std::string>>{{"old", "a"}}));
    EXPECT_EQ(item.json_deletes, std::vector<std::string>{"gone"});
    EXPECT_TRUE(item.HasAttribute("JsonLoader"));
    // "Json" is the beginning of "JsonLoader", so this shows that attributes match by whole name.
    EXPECT_FALSE(item.HasAttribute("Json"));
    // Inherited members are found through the base and stay declared by it.
    const MemberInfo* inherited = item.FindMember("base_value");
    ASSERT_NE(inherited, nullptr);
    EXPECT_EQ(inherited->declaring, &TypeOf<Base>());
    EXPECT_EQ(inherited->access, Access::Protected);
}

TEST_F(RegistryTest, MembersReadAndWriteThroughFieldsAndProperties) {
    Registry::RegisterModule("Common", &RegisterCommon);
    const TypeInfo& info = TypeOf<Item>();
    Item item;
    int value = 0;
    // The Private flag is recorded but does not stop a read; c_ starts at 2.
    info.FindMember("c")->Read(&item, &value);
    EXPECT_EQ(value, 2);

    value = 42;
    EXPECT_TRUE(info.FindMember("a")->Write(&item, &value));
    EXPECT_TRUE(info.FindMember("b")->Write(&item, &value));
    EXPECT_EQ(item.a, 42);
    EXPECT_EQ(item.B(), 42);
    // The getter runs on each read: a was just set to 42, so this gives 84.
    info.FindMember("doubled")->Read(&item, &value);
    EXPECT_EQ(value, 84);

    // Constants and read-only properties refuse writes.
    value = 1;
    EXPECT_FALSE(info.FindMember("kLimit")->Write(&item, &value));
    EXPECT_FALSE(info.FindMember("doubled")->Write(&item, &value));
    // A constant belongs to no object, so null is accepted here.
    info.FindMember("kLimit")->Read(nullptr, &value);
    EXPECT_EQ(value, 5);

    // Statics ignore the object.
    value = 9;
    EXPECT_TRUE(info.FindMember("counter")->Write(nullptr, &value));
    EXPECT_EQ(Item::counter, 9);
    // Resetting the registry does not restore the C++ static, so the test puts the old value back
    // by hand.
    Item::counter = 3;

    // Inherited fields are reached through the pointer of their declaring type.
    const MemberInfo* inherited = info.FindMember("base_value");
    // The address function expects a pointer to the declaring type, so the Item pointer is first
    // moved to its Base part. Passing &item directly would address other bytes of the object.
    void* base = info.Upcast(&item, *inherited->declaring);
    EXPECT_EQ(base, static_cast<void*>(static_cast<Base*>(&item)));
    EXPECT_NE(base, static_cast<void*>(&item));
    EXPECT_EQ(*static_cast<int*>(inherited->address(base)), 11);
    // A type that is not a base gives null instead of a pointer that must not be used.
    EXPECT_EQ(info.Upcast(&item, TypeOf<Widget>()), nullptr);
}

TEST_F(RegistryTest, SubclassAndAssignability) {
    Registry::RegisterModule("Common", &RegisterCommon);
    const TypeInfo& item = TypeOf<Item>();
    EXPECT_TRUE(item.IsSubclassOf(TypeOf<Base>()));
    // A type is not a subclass of itself, although it is assignable to itself.
    EXPECT_FALSE(item.IsSubclassOf(item));
    EXPECT_TRUE(item.IsAssignableTo(item));
    EXPECT_TRUE(item.IsAssignableTo(TypeOf<Base>()));
    EXPECT_TRUE(item.IsAssignableTo(TypeOf<IDerivedMarker>()));
    EXPECT_TRUE(item.IsAssignableTo(TypeOf<IMarker>())); // through the extending interface
    EXPECT_FALSE(TypeOf<Base>().IsAssignableTo(item));
    EXPECT_TRUE(TypeOf<IMarker>().IsInterface());
    // IMarker has no pure virtual function and could be constructed in C++, yet an interface entry
    // offers no create.
    EXPECT_EQ(TypeOf<IMarker>().create, nullptr);
}

TEST_F(RegistryTest, ConstructionByEntry) {
    Registry::RegisterModule("Common", &RegisterCommon);
    const TypeInfo& info = TypeOf<Item>();
    // This pointer owns the object; the raw pointers taken from it below are valid only while it
    // lives.
    std::shared_ptr<void> made = info.create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<Item*>(made.get())->a, 1);
    // The entry knows the concrete type and can turn void* into a proper Record*. From there
    // dynamic_cast crosses to the sibling base IMarker, which works because the object is a whole
    // Item.
    Record* record = info.as_record(made.get());
    EXPECT_NE(dynamic_cast<IMarker*>(record), nullptr);

    // A value seen through its base entry reports its most derived registered type.
    const IDerivedMarker* marker = static_cast<const Item*>(made.get());
    // Takes the address of the interface part and gives back both the Item entry and the start of
    // the whole object, the same address that create returned.
    DynamicRef dyn = TypeOf<IDerivedMarker>().dynamic(marker);
    EXPECT_EQ(dyn.type, &info);
    EXPECT_EQ(dyn.object, made.get());
    // Widget does not derive from Record, so there is no conversion to offer.
    EXPECT_EQ(TypeOf<Widget>().as_record, nullptr);
}

TEST_F(RegistryTest, EnumsKeepEnumeratorsInOrder) {
    Registry::RegisterModule("Common", &RegisterCommon);
    const TypeInfo& shade = TypeOf<Shade>();
    EXPECT_EQ(shade.kind, Kind::Enum);
    EXPECT_EQ(shade.underlying, &TypeOf<std::uint8_t>());
    ASSERT_EQ(shade.enumerators.size(), 2u);
    EXPECT_EQ(shade.enumerators[0].first, "Light");
    // The argument is the enumerator's value and not its index; the result is a pointer, null when
    // no enumerator has that value.
    EXPECT_EQ(*shade.EnumName(7), "Dark");
    EXPECT_EQ(shade.EnumName(3), nullptr);
    EXPECT_EQ(*shade.EnumValue("Light"), 1);
    // Names are compared with their case.
    EXPECT_EQ(shade.EnumValue("light"), nullptr);
    Shade value = Shade::Light;
    // Enum values pass through as plain integers, so 7 is stored as Shade::Dark and read back as
    // 7.
    shade.enum_set(&value, 7);
    EXPECT_EQ(value, Shade::Dark);
    EXPECT_EQ(shade.enum_get(&value), 7);
}

TEST_F(RegistryTest, StaticMethodsAreFoundByName) {
    Registry::RegisterModule("Common", &RegisterCommon);
    const MethodInfo* touch = TypeOf<Item>().FindMethod("Touch");
    ASSERT_NE(touch, nullptr);
    // Private access is reported to the caller, but the method can still be found and invoked.
    EXPECT_EQ(touch->access, Access::Private);
    const int before = Item::touched;
    touch->invoke(nullptr);
    EXPECT_EQ(Item::touched, before + 1);
    EXPECT_EQ(TypeOf<Item>().FindMethod("Missing"), nullptr);
}

TEST_F(RegistryTest, ImplicitConversionsAreFoundBySourceType) {
    Registry::RegisterModule("Units", [](ModuleBuilder& m) {
        // Multiplying by 1.0 makes a double, since braces do not allow narrowing an int variable
        // to double.
        m.Struct<Meters>("Meters").ImplicitFrom<int>([](const int& v) { return Meters{v * 1.0}; });
    });
    const TypeInfo& meters = TypeOf<Meters>();
    const ImplicitConversion* fromInt = meters.FindImplicitFrom(TypeOf<int>());
    ASSERT_NE(fromInt, nullptr);
    Meters out;
    const int three = 3;
    // The result is written into an object the caller supplies, here turning 3 into 3.0.
    fromInt->convert(&three, &out);
    EXPECT_EQ(out.value, 3.0);
    EXPECT_EQ(meters.FindImplicitFrom(TypeOf<std::string>()), nullptr);
}

TEST_F(RegistryTest, FailedRegistrationLeavesAnEmptyModuleAndNoHalfRegisteredTypes) {
    using Fn = Registry::RegisterFunction;
    // The text serves both as the trace label and as the fragment expected in the error log.
    struct Case {
        const char* what;
        Fn fn;
    };
    // Each function fails after Widget has been declared, so there is partial work that must be
    // undone.
    const Case cases[] = {
        {"declared twice",
         [](ModuleBuilder& m) {
             m.Class<Widget>("Widget").Field("size", &Widget::size).Field("size", &Widget::size);
         }},
        {"rename source",
         [](ModuleBuilder& m) { m.Class<Widget>("Widget").Rename("x", "size").Rename("x", "y"); }},
        {"thrown",
         [](ModuleBuilder& m) {
             m.Class<Widget>("Widget");
             throw std::runtime_error("thrown by the module");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both module names return on each pass and a name can be registered once, so the registry
        // is emptied first. The log is cleared too, or a message from an earlier case could
        // satisfy the check.
        Registry::ResetForTests();
        Engine::Log::ClearCaptured();
        const Module& module = Registry::RegisterModule("Broken", c.fn);
        EXPECT_TRUE(module.failed);
        EXPECT_TRUE(module.types.empty());
        EXPECT_TRUE(Engine::Log::Contains(c.what, Engine::LogLevel::Error));
        // The entry itself still exists, but it is back to its unregistered state.
        EXPECT_FALSE(TypeOf<Widget>().registered);
        EXPECT_EQ(TypeOf<Widget>().kind, Kind::Unknown);
        // The type can still go to a sound module.
        Registry::RegisterModule("Sound", [](ModuleBuilder& m) { m.Class<Widget>("Widget"); });
        EXPECT_TRUE(TypeOf<Widget>().registered);
        // In the first case one "size" field was accepted before the duplicate failed, and it must
        // not turn up here.
        EXPECT_TRUE(TypeOf<Widget>().members.empty());
    }
}

// Full type names name saved files in the documents folder; none may lead out of it.
TEST_F(RegistryTest, TypeNamesMustBePlainFileNames) {
    struct Case {
        std::string name;
        std::string ns;
        bool plain;
    };
    // Separators, an embedded zero byte, an empty name and the bare names "." and ".." are
    // refused. Dots within a longer name are fine, as are the plus sign and angle brackets of
    // nested and generic names. The length 7 keeps the zero byte in the string, as 3 + 1 + 3
    // characters.
    const Case cases[] = {
        {"..", "", false},
        {".", "", false},
        {"../Escape", "", false},
        {"Widget", "Game/Save", false},
        {"Widget", "..\\Up", false},
        {std::string("Wid\0get", 7), "", false},
        {"", "", false},
        {"Widget", "", true},
        {"Outer+Box<System.Single>", "Game.Save", true},
        {"..Widget", "", true},
        {"Widget", "..", true}, // "...Widget" stays a plain name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ns + "|" + c.name);
        Registry::ResetForTests();
        Engine::Log::ClearCaptured();
        const Module& module =
            Registry::RegisterModule("Names", [&](ModuleBuilder& m) { m.Class<Widget>(c.name, c.ns); });
        EXPECT_EQ(module.failed, !c.plain);
        EXPECT_EQ(TypeOf<Widget>().registered, c.plain);
        // Checked both ways: a refused name logs this reason, and an accepted one does not.
        EXPECT_EQ(Engine::Log::Contains("not a plain file name", Engine::LogLevel::Error), !c.plain);
    }
}

TEST_F(RegistryTest, ATypeBelongsToOneModuleAndAModuleNameToOneRegistration) {
    Registry::RegisterModule("First", [](ModuleBuilder& m) { m.Class<Widget>("Widget"); });
    // OtherWidget is valid alone and comes first, so its removal shows that one bad type undoes
    // the whole module. Widget stays registered by "First".
    const Module& second = Registry::RegisterModule("Second", [](ModuleBuilder& m) {
        m.Class<OtherWidget>("OtherWidget");
        m.Class<Widget>("Widget");
    });
    EXPECT_TRUE(second.failed);
    EXPECT_FALSE(TypeOf<OtherWidget>().registered);
    EXPECT_TRUE(TypeOf<Widget>().registered);
    // Reusing a module name throws to the caller, while an error inside a registration function is
    // reported through the failed flag.
    EXPECT_THROW(Registry::RegisterModule("First", [](ModuleBuilder&) {}), std::invalid_argument);
    // Built-in entries cannot be registered as records.
    EXPECT_TRUE(Registry::RegisterModule("Third", [](ModuleBuilder& m) {
                    m.Class<std::vector<int>>("List");
                }).failed);
}

TEST_F(RegistryTest, FindByNameTakesTheFirstModule) {
    Registry::RegisterModule("First", [](ModuleBuilder& m) { m.Class<Widget>("Widget", "Same"); });
    // Two C++ types may share a full name across modules; the later one is hidden from lookup by
    // name but still has its own entry through TypeOf.
    Registry::RegisterModule("Second", [](ModuleBuilder& m) { m.Class<OtherWidget>("Widget", "Same"); });
    EXPECT_EQ(Registry::FindByName("Same.Widget"), &TypeOf<Widget>());
    ASSERT_EQ(Registry::Modules().size(), 2u);
    EXPECT_EQ(Registry::Modules()[0]->name, "First");
}

TEST_F(RegistryTest, ResetForgetsRegistrationsButKeepsEntries) {
    // Taken before registration to show that the entry keeps its address through registering and
    // resetting, so held references stay valid.
    const TypeInfo* before = &TypeOf<Item>();
    Registry::RegisterModule("Common", &RegisterCommon);
    ASSERT_FALSE(before->members.empty());
    Registry::ResetForTests();
    EXPECT_TRUE(Registry::Modules().empty());
    EXPECT_EQ(&TypeOf<Item>(), before);
    EXPECT_FALSE(before->registered);
    EXPECT_TRUE(before->members.empty());
    EXPECT_EQ(before->kind, Kind::Unknown);
    EXPECT_NE(before->create, nullptr); // what the C++ type alone gives stays
    // That Shade is an enum follows from the C++ type, but its enumerator names came from the
    // registration and are gone.
    EXPECT_EQ(TypeOf<Shade>().kind, Kind::Enum);
    EXPECT_TRUE(TypeOf<Shade>().enumerators.empty());
    EXPECT_EQ(Registry::FindByName("Tests.Data.Item"), nullptr);
}

} // namespace

namespace {

// Mixes sizes and alignments, so that padding, such as that between small and wide, shows up in
// the offsets.
struct Plain {
    std::int8_t small = 1;
    double wide = 2;
    std::string text = "t";
    std::vector<int> list{3};
};

// Where a field's offset is known it must name the same place as its address function, in
// plain records, in a base's fields and in a record with virtual bases (where it is unknown).
TEST_F(RegistryTest, FieldOffsetsNameTheSamePlaceAsTheirAddress) {
    Registry::RegisterModule("Common", &RegisterCommon);
    Registry::RegisterModule("Plain", [](ModuleBuilder& m) {
        m.Struct<Plain>("Plain", "Tests.Data")
            .Field("small", &Plain::small)
            .Field("wide", &Plain::wide)
            .Field("text", &Plain::text)
            .Field("list", &Plain::list);
    });
    Plain plain;
    Base base;
    Item item;
    struct Case {
        const TypeInfo* type;
        void* object;
        bool known;
    };
    for (const Case& c : {Case{&TypeOf<Plain>(), &plain, true}, Case{&TypeOf<Base>(), &base, true},
                          Case{&TypeOf<Item>(), &item, false}}) {
        for (const MemberInfo& m : c.type->members) {
            // Properties have no storage to point at, and statics do not lie inside the object.
            if (!m.is_field || m.is_static) continue;
            SCOPED_TRACE(c.type->Name() + "." + m.name);
            // A negative offset means unknown, in which case the address function has to be used.
            ASSERT_EQ(m.offset >= 0, c.known);
            if (c.known) {
                EXPECT_EQ(static_cast<unsigned char*>(c.object) + m.offset, m.address(c.object));
            }
        }
    }
}

} // namespace
