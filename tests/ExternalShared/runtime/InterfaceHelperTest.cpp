/*
 * Registers a small graph of interfaces and components with the type registry and checks what
 * InterfaceHelper answers about it. Two registration functions supply the graph as a framework and
 * a game module, added after the engine's own, and the expected lists follow that order of modules
 * and declarations. The reflection tests compare type lists and the interface-to-component
 * mapping, which is built on first use and then stays as it is, so modules have to be registered
 * before the first query. The last test works on live scene components instead. The registry is
 * process-wide, so the fixture resets it before and after each test.
 */
#include "ExternalShared/runtime/InterfaceHelper.h"

#include "Engine/objects/Behaviour.h"
#include "Engine/reflect/EngineTypes.h"
#include "Engine/reflect/ModuleBuilder.h"
#include "ExternalShared/runtime/AssemblyTypeResolver.h"
#include "RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine::Reflect;

namespace {

struct IMover {
    virtual ~IMover() = default;
    virtual int Speed() const = 0;
};
struct IFastMover : virtual IMover {}; // one IMover in classes that have both
struct IUnused {
    virtual ~IUnused() = default;
};
// One interface per skipped name fragment, all implemented by one component.
template <int N> struct Skipped { virtual ~Skipped() = default; };

// The base has to be virtual here as well as in IFastMover. Runner reaches IMover along both
// paths, and with a plain base on either one it would hold two IMover parts and could no longer
// convert to IMover without ambiguity.
struct Walker : Engine::Behaviour, virtual IMover {
    int Speed() const override { return 1; }
};
// Leaves Speed pure, so it cannot be instantiated. It is there to show that abstract components
// are still listed as implementers.
struct AbstractMover : Engine::Component, IMover {};
struct Runner : Walker, IFastMover {
    int Speed() const override { return 2; }
};
struct PlainMover : IMover { // not a component
    int Speed() const override { return 0; }
};
struct Everything : Engine::Behaviour,
                    Skipped<0>,
                    Skipped<1>,
                    Skipped<2>,
                    Skipped<3>,
                    Skipped<4>,
                    Skipped<5>,
                    Skipped<6>,
                    Skipped<7>,
                    Skipped<8> {};
// Left out of both registration functions. One test registers it too late to be mapped, and
// another adds it to a scene without registering it at all.
struct LateMover : Engine::Behaviour, IMover {
    int Speed() const override { return 3; }
};

// Registered name of one Skipped interface. The position in kSkipped is the link: entry N names
// Skipped<N>, so the two must stay in step.
struct SkippedName {
    const char* name;
    const char* ns;
};
// Full names lower-cased contain, in turn: tarvo, system., serializ, json, log., logging,
// test, editor, debug.
constexpr SkippedName kSkipped[] = {
    {"IRenderHook", "TarvoEngine.Rendering"},
    {"IComparable", "System"},
    {"ISerializable", "Vexo"},
    {"IJsonReceiver", "Vexo"},
    {"ILogSink", "Vexo.Log"},
    {"ILoggingTarget", "Vexo"},
    {"IUnitTestHook", "Vexo"},
    {"IEditorPanel", "Vexo"},
    {"IDebugOverlay", "Vexo"},
};

// The comma fold makes one Interface call per index, in rising order. The sequence passed in must
// be as long as kSkipped: a longer one would index past the table, a shorter one would leave
// entries that FindByName cannot find.
template <int... N> void RegisterSkipped(ModuleBuilder& m, std::integer_sequence<int, N...>) {
    (m.Interface<Skipped<N>>(kSkipped[N].name, kSkipped[N].ns), ...);
}

// Takes the builder by reference so that all the interfaces are added to the one class entry of
// Everything.
template <int... N> void ImplementSkipped(ClassBuilder<Everything>& c, std::integer_sequence<int, N...>) {
    (c.Implements<Skipped<N>>(), ...);
}

// Walker is declared here and not with the game's classes, so it precedes AbstractMover and Runner
// in the expected lists.
void RegisterHelperFramework(ModuleBuilder& m) {
    m.Interface<IMover>("IMover", "Vexo");
    m.Interface<IFastMover>("IFastMover", "Vexo").Implements<IMover>();
    m.Interface<IUnused>("IUnused", "Vexo");
    RegisterSkipped(m, std::make_integer_sequence<int, 9>());
    m.Class<Walker>("Walker", "Vexo").Base<Engine::Behaviour>().Implements<IMover>();
}

// Everything has to stay the last declaration, because one test expects it at the end of all
// types. Runner names only IFastMover; it counts as an IMover through its base Walker and through
// the interface IFastMover extends.
void RegisterHelperGame(ModuleBuilder& m) {
    m.Class<PlainMover>("PlainMover").Implements<IMover>();
    m.Class<AbstractMover>("AbstractMover").Base<Engine::Component>().Implements<IMover>().Abstract();
    m.Class<Runner>("Runner").Base<Walker>().Implements<IFastMover>();
    auto everything = m.Class<Everything>("Everything").Base<Engine::Behaviour>();
    ImplementSkipped(everything, std::make_integer_sequence<int, 9>());
}

// Names carry no namespace, so Vexo.Walker is compared as "Walker". Entries must not be null.
std::vector<std::string> TypeNames(const std::vector<const TypeInfo*>& types) {
    std::vector<std::string> names;
    for (const TypeInfo* t : types)
        names.push_back(t->Name());
    return names;
}

class InterfaceHelperTest : public RuntimeTests::FreshRuntimeTest {
protected:
    // The engine module goes in first: the other two name its classes as bases, and the full type
    // list is expected to begin with an engine type.
    void SetUp() override {
        FreshRuntimeTest::SetUp();
        Registry::ResetForTests();
        RegisterEngineModule();
        Registry::RegisterModule(AssemblyTypeResolver::NAME_EXTERNAL_SHARED, &RegisterHelperFramework);
        Registry::RegisterModule(AssemblyTypeResolver::NAME_GAME, &RegisterHelperGame);
    }
    void TearDown() override {
        Registry::ResetForTests();
        FreshRuntimeTest::TearDown();
    }
};

TEST_F(InterfaceHelperTest, AllTypesComeInModuleThenDeclarationOrder) {
    const std::vector<const TypeInfo*> all = InterfaceHelper::GetAllTypes();
    std::vector<const TypeInfo*> expected;
    for (const Module* module : AssemblyTypeResolver::Assemblies())
        expected.insert(expected.end(), module->types.begin(), module->types.end());
    // This comparison alone would also pass with two empty lists, so the checks below pin both
    // ends. The emptiness check has to come before front and back, which are undefined on an empty
    // vector.
    EXPECT_EQ(all, expected);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front()->FullName(), "Engine.Vector2");
    EXPECT_EQ(all.back(), &TypeOf<Everything>());
}

TEST_F(InterfaceHelperTest, InheritedTypesAreStrictComponentSubclassesOnly) {
    // The plain class is assignable but no component; the component base itself is left out.
    EXPECT_EQ(TypeNames(InterfaceHelper::GetTypesInheritedFromInterface(TypeOf<IMover>())),
              (std::vector<std::string>{"Walker", "AbstractMover", "Runner"}));
    EXPECT_EQ(TypeNames(InterfaceHelper::GetTypesInheritedFromInterface<IFastMover>()),
              std::vector<std::string>{"Runner"});
    // A class can be asked about as well as an interface. Everything appears here only because it
    // derives from Behaviour, which derives from Component.
    EXPECT_EQ(TypeNames(InterfaceHelper::GetTypesInheritedFromInterface(TypeOf<Engine::Component>())),
              (std::vector<std::string>{"Behaviour", "Walker", "AbstractMover", "Runner", "Everything"}));
    EXPECT_TRUE(InterfaceHelper::GetTypesInheritedFromInterface(TypeOf<IUnused>()).empty());
}

// The two test modules register twelve interfaces, but two get an entry: nine are dropped for
// their names and IUnused has no implementer. For an unmapped interface ComponentTypesOf returns
// null and not an empty list, so callers must check before they dereference.
TEST_F(InterfaceHelperTest, MappingHoldsInterfacesWithComponentClassesInOrder) {
    const InterfaceHelper::Mapping& mapping = InterfaceHelper::InterfaceToComponentMapping();
    ASSERT_EQ(mapping.size(), 2u);
    EXPECT_EQ(mapping[0].first, &TypeOf<IMover>());
    EXPECT_EQ(TypeNames(mapping[0].second), (std::vector<std::string>{"Walker", "AbstractMover", "Runner"}));
    EXPECT_EQ(mapping[1].first, &TypeOf<IFastMover>());
    EXPECT_EQ(TypeNames(mapping[1].second), std::vector<std::string>{"Runner"});
    EXPECT_EQ(InterfaceHelper::ComponentTypesOf(TypeOf<IUnused>()), nullptr);
}

TEST_F(InterfaceHelperTest, InterfacesWithSkippedNameFragmentsAreNotMapped) {
    for (const SkippedName& skipped : kSkipped) {
        // The look-up needs the namespace and the name joined by a dot, and some fragments exist
        // only in that form: "System" and "IComparable" give "system.icomparable", which contains
        // "system." with its dot.
        const TypeInfo* type = Registry::FindByName(std::string(skipped.ns) + "." + skipped.name);
        ASSERT_NE(type, nullptr) << skipped.name;
        // Each has a component implementing it, so only the name keeps it out.
        EXPECT_EQ(TypeNames(InterfaceHelper::GetTypesInheritedFromInterface(*type)),
                  std::vector<std::string>{"Everything"});
        EXPECT_EQ(InterfaceHelper::ComponentTypesOf(*type), nullptr) << type->FullName();
    }
}

TEST_F(InterfaceHelperTest, ModulesRegisteredAfterFirstUseAreNotSeen) {
    // This query builds the mapping. Everything registered from here on comes too late for it.
    ASSERT_NE(InterfaceHelper::ComponentTypesOf(TypeOf<IMover>()), nullptr);
    Registry::RegisterModule("Late", [](ModuleBuilder& m) {
        m.Class<LateMover>("LateMover").Base<Engine::Behaviour>().Implements<IMover>();
    });
    // Asking for the initialisation again does not rebuild a mapping that exists, so LateMover
    // stays absent below.
    InterfaceHelper::InitInterfaceToComponentMapping();
    EXPECT_EQ(TypeNames(*InterfaceHelper::ComponentTypesOf(TypeOf<IMover>())),
              (std::vector<std::string>{"Walker", "AbstractMover", "Runner"}));
}

TEST_F(InterfaceHelperTest, LookUpsFindLiveComponentsByInterface) {
    Engine::SceneObject* first = Engine::SceneObject::Create("First");
    Walker* walker = first->AddComponent<Walker>();
    Runner* runner = first->AddComponent<Runner>();
    Engine::SceneObject* second = Engine::SceneObject::Create("Second");
    LateMover* late = second->AddComponent<LateMover>();

    // LateMover was not registered for this test and is still found, so the live look-ups do not
    // depend on the registry. Results come in the order in which the components were added.
    EXPECT_EQ(InterfaceHelper::FindObjects<IMover>(), (std::vector<IMover*>{walker, runner, late}));
    // Passing true cuts the answer down to the first match.
    EXPECT_EQ(InterfaceHelper::FindObjects<IMover>(true), std::vector<IMover*>{walker});
    EXPECT_EQ(InterfaceHelper::FindObject<IFastMover>(), runner);
    EXPECT_EQ(InterfaceHelper::GetInterfaceComponents<IMover>(*late), std::vector<IMover*>{late});
    // The search covers the whole object and not just the component passed in: asking from runner
    // also yields its sibling walker, hence two.
    EXPECT_EQ(InterfaceHelper::GetInterfaceComponents<IMover>(*runner).size(), 2u);
    EXPECT_EQ(InterfaceHelper::GetInterfaceComponents<IMover>(*runner, true), std::vector<IMover*>{walker});
    EXPECT_EQ(InterfaceHelper::GetInterfaceComponent<IFastMover>(*walker), runner);
    EXPECT_EQ(InterfaceHelper::GetInterfaceComponent<IUnused>(*walker), nullptr);
}

} // namespace
