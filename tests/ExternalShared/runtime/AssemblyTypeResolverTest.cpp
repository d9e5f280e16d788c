/*
 * Tests how reflected types are found by predicate, interface, base class and name ending, and how
 * module names and groups map to source folders. Small types are registered as three modules,
 * framework, tools and game, and the expected lists follow that order and then the declaration
 * order inside each module. The resolver builds its module lists on first use and keeps them while
 * the host lives, so a test that changes their inputs must do so before the first look-up. The
 * path tests do without these modules and use definition files, described in memory or written to
 * a temporary folder.
 */
#include "ExternalShared/runtime/AssemblyTypeResolver.h"
#include "support/CapturedLog.h"

#include "Engine/HostTestSupport.h"
#include "Engine/core/Log.h"
#include "Engine/platform/Paths.h"
#include "Engine/reflect/ModuleBuilder.h"
#include "ExternalShared/serialization/PathHelper.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <optional>
#include <string>
#include <vector>

using namespace Engine::Reflect;

namespace {

struct IService {
    virtual ~IService() = default;
};
// No class below implements this interface, so a search for it must come back empty even though
// its own base has many implementers.
struct IExtendedService : IService {};
struct AbstractService : IService {
    virtual void Run() = 0;
};
// Leaves Run unimplemented and so is still abstract. It puts a second level between GameService
// and the interface, which makes the searches follow the whole base chain.
struct AbstractMiddle : AbstractService {};
// Implements the interface but is registered as generic, the one trait that keeps it out of the
// interface search.
template <class T> struct GenericService : IService {};
struct FrameworkLoadingTable {};
struct AudioManager {};

struct ToolManager {};
struct DirectService : IService {};

struct GameLoadingTable {};
struct GameService : AbstractMiddle {
    void Run() override {}
};
struct SpecialService : GameService {};
struct ScoreManager {};

// Each field is a different case for InitializeGenericField: a string, an optional, a list, a
// class held by value, and shared pointers to a class that can be built and to one that can't.
struct Holder {
    std::string text;
    std::optional<std::string> maybe;
    std::vector<int> list;
    ToolManager tool;
    std::shared_ptr<ScoreManager> score;
    std::shared_ptr<AbstractService> service;
};

// Registered first, so its types lead the results. The order of the lines matters too:
// AbstractService is expected before AbstractMiddle.
void RegisterFramework(ModuleBuilder& m) {
    m.Interface<IService>("IService", "Vexo");
    m.Interface<IExtendedService>("IExtendedService", "Vexo").Implements<IService>();
    m.Class<AbstractService>("AbstractService", "Vexo").Implements<IService>();
    m.Class<AbstractMiddle>("AbstractMiddle", "Vexo").Base<AbstractService>();
    m.Class<GenericService<int>>("GenericService<Int32>", "Vexo").Generic().Implements<IService>();
    // The registered name is not the C++ name. RegisterGame uses the same one for its own table,
    // so a search by this name has a match in two modules.
    m.Class<FrameworkLoadingTable>("LoadingHandlerGenerated", "Vexo");
    m.Class<AudioManager>("AudioManager", "Vexo");
}

// This module is not a core one under the default fragments, so DirectService and ToolManager drop
// out when a search is limited to the core modules.
void RegisterTools(ModuleBuilder& m) {
    m.Class<ToolManager>("ToolManager");
    m.Class<DirectService>("DirectService").Implements<IService>();
    m.Class<Holder>("Holder")
        .Field("text", &Holder::text)
        .Field("maybe", &Holder::maybe)
        .Field("list", &Holder::list)
        .Field("tool", &Holder::tool)
        .Field("score", &Holder::score)
        .Field("service", &Holder::service);
}

void RegisterGame(ModuleBuilder& m) {
    m.Class<GameLoadingTable>("LoadingHandlerGenerated");
    // Names only its base. That it implements IService has to be worked out through AbstractMiddle
    // and AbstractService.
    m.Class<GameService>("GameService").Base<AbstractMiddle>();
    m.Class<SpecialService>("SpecialService").Base<GameService>();
    m.Class<ScoreManager>("ScoreManager");
}

// Turns results into names in their given order, so the comparisons check the order as well as the
// content.
std::vector<std::string> Names(const std::vector<const TypeInfo*>& types) {
    std::vector<std::string> names;
    for (const TypeInfo* t : types)
        names.push_back(t->Name());
    return names;
}

std::vector<std::string> Names(const AssemblyTypeResolver::Modules& modules) {
    std::vector<std::string> names;
    for (const Module* m : modules)
        names.push_back(m->name);
    return names;
}

// The resolver's caches are the game's: each test's host starts without them.
class AssemblyTypeResolverTest : public HostTests::HostTest {
protected:
    // The registry is emptied before the three modules go in, and the order of these calls is the
    // order the tests expect.
    void SetUp() override {
        HostTests::HostTest::SetUp();
        Registry::ResetForTests();
        Registry::RegisterModule(AssemblyTypeResolver::NAME_EXTERNAL_SHARED, &RegisterFramework);
        Registry::RegisterModule("Tools", &RegisterTools);
        Registry::RegisterModule(AssemblyTypeResolver::NAME_GAME, &RegisterGame);
    }
    // Undoes the set-up in reverse: the host's side goes first, then the registry that owns the
    // modules the resolver's lists point to.
    void TearDown() override {
        HostTests::HostTest::TearDown();
        Registry::ResetForTests();
    }
};

TEST_F(AssemblyTypeResolverTest, CoreModulesKeepRegistrationOrder) {
    // This call and the next build the two lists, which is what makes the later changes in this
    // test come too late.
    EXPECT_EQ(Names(AssemblyTypeResolver::Assemblies()),
              (std::vector<std::string>{"ExternalShared", "Tools", "Assembly-Scripts"}));
    EXPECT_EQ(Names(AssemblyTypeResolver::CoreAssemblies()),
              (std::vector<std::string>{"ExternalShared", "Assembly-Scripts"}));
    // Built once: later changes to the fragments and later modules are not seen.
    AssemblyTypeResolver::CoreAssembliesNames.push_back("Tools");
    Registry::RegisterModule("ExternalAndroid", [](ModuleBuilder&) {});
    EXPECT_EQ(AssemblyTypeResolver::CoreAssemblies().size(), 2u);
    EXPECT_EQ(AssemblyTypeResolver::Assemblies().size(), 3u);
}

TEST_F(AssemblyTypeResolverTest, CoreFragmentsChangedBeforeFirstUseDecide) {
    // Replaces the fragments before anything has asked for the core modules, so the list is built
    // from this one name and the two usual modules are missing from it.
    AssemblyTypeResolver::CoreAssembliesNames = {"Tools"};
    EXPECT_EQ(Names(AssemblyTypeResolver::CoreAssemblies()), std::vector<std::string>{"Tools"});
}

TEST_F(AssemblyTypeResolverTest, FirstClassByPredicateComesFromTheFirstModule) {
    const auto byName = [](const TypeInfo& t) { return t.Name() == "LoadingHandlerGenerated"; };
    // Both loading tables match; the framework's wins because its module was registered before the
    // game's.
    EXPECT_EQ(AssemblyTypeResolver::ResolveClassByType(byName, &AssemblyTypeResolver::CoreAssemblies()),
              &TypeOf<FrameworkLoadingTable>());
    const Module& game = *Registry::FindModule(AssemblyTypeResolver::NAME_GAME);
    // Given a single module, the search looks only there and finds the table that the previous
    // look-up passed over.
    EXPECT_EQ(AssemblyTypeResolver::ResolveClassByType(byName, game), &TypeOf<GameLoadingTable>());
    EXPECT_EQ(Names(AssemblyTypeResolver::ResolveClassesByType(byName)),
              (std::vector<std::string>{"LoadingHandlerGenerated", "LoadingHandlerGenerated"}));
    // A predicate that matches nothing gives a null pointer from the single search and an empty
    // list from the plural one.
    EXPECT_EQ(AssemblyTypeResolver::ResolveClassByType([](const TypeInfo&) { return false; }), nullptr);
    EXPECT_TRUE(AssemblyTypeResolver::ResolveClassesByType([](const TypeInfo&) { return false; }).empty());
}

TEST_F(AssemblyTypeResolverTest, InterfaceSearchKeepsAbstractClassesAndDropsGenericsAndInterfaces) {
    const TypeInfo& service = TypeOf<IService>();
    // Left out are the interfaces, IService itself included, and the generic class. DirectService
    // stands between the abstract classes and GameService because Tools was registered between
    // their modules.
    EXPECT_EQ(Names(AssemblyTypeResolver::ResolveClassesByInterfaceType(service)),
              (std::vector<std::string>{"AbstractService", "AbstractMiddle", "DirectService", "GameService",
                                        "SpecialService"}));
    // The same search over the core modules loses DirectService alone, since Tools is not a core
    // module.
    EXPECT_EQ(
        Names(AssemblyTypeResolver::ResolveClassesByInterfaceType(service,
                                                                  &AssemblyTypeResolver::CoreAssemblies())),
        (std::vector<std::string>{"AbstractService", "AbstractMiddle", "GameService", "SpecialService"}));
    const Module& tools = *Registry::FindModule("Tools");
    EXPECT_EQ(Names(AssemblyTypeResolver::ResolveClassesByInterfaceType(service, tools)),
              std::vector<std::string>{"DirectService"});
    EXPECT_TRUE(AssemblyTypeResolver::ResolveClassesByInterfaceType(TypeOf<IExtendedService>()).empty());
}

TEST_F(AssemblyTypeResolverTest, SubclassSearchExcludesTheTypeAndAbstractClasses) {
    // AbstractMiddle also derives from AbstractService but is abstract, so this search drops it,
    // whereas the interface search above keeps it.
    EXPECT_EQ(Names(AssemblyTypeResolver::FindSubclassesOfType(TypeOf<AbstractService>())),
              (std::vector<std::string>{"GameService", "SpecialService"}));
    // The type asked for is not its own subclass: GameService is missing from its result, and
    // SpecialService below has an empty one.
    EXPECT_EQ(Names(AssemblyTypeResolver::FindSubclassesOfType(TypeOf<GameService>())),
              std::vector<std::string>{"SpecialService"});
    EXPECT_TRUE(AssemblyTypeResolver::FindSubclassesOfType(TypeOf<SpecialService>()).empty());
}

TEST_F(AssemblyTypeResolverTest, NameEndingSearchTakesTheFirstInModuleThenDeclarationOrder) {
    // AudioManager, ToolManager and ScoreManager all end this way; the first module's entry is
    // taken.
    EXPECT_EQ(AssemblyTypeResolver::ResolveClassByNameEnding("Manager"), &TypeOf<AudioManager>());
    // The longer ending rules out the two earlier managers, so the search has to go on to the last
    // module.
    EXPECT_EQ(AssemblyTypeResolver::ResolveClassByNameEnding("ScoreManager"), &TypeOf<ScoreManager>());
    EXPECT_EQ(AssemblyTypeResolver::ResolveClassByNameEnding("manager"), nullptr); // ordinal
}

TEST_F(AssemblyTypeResolverTest, AModuleWhoseRegistrationFailedHasNoTypes) {
    // Registering the same C++ type a second time makes the registration fail, even under a new
    // name, yet a module is still returned to ask about.
    const Module& broken = Registry::RegisterModule("Broken", [](ModuleBuilder& m) {
        m.Class<ToolManager>("AnotherManager"); // already registered by Tools
    });
    EXPECT_TRUE(AssemblyTypeResolver::TryToGetTypes(broken).empty());
    // Served from the cache from then on.
    EXPECT_EQ(&AssemblyTypeResolver::TryToGetTypes(broken), &AssemblyTypeResolver::TryToGetTypes(broken));
    EXPECT_EQ(AssemblyTypeResolver::ResolveClassByNameEnding("AnotherManager"), nullptr);
}

TEST_F(AssemblyTypeResolverTest, InitializeGenericFieldGivesDefaultsForEmptyFields) {
    const TypeInfo& holder = TypeOf<Holder>();
    // A null value stands for an empty field. The result is a pointer to void, so each cast below
    // must name exactly the C++ type of the field.
    std::shared_ptr<void> made =
        AssemblyTypeResolver::InitializeGenericField(nullptr, *holder.FindMember("text"));
    EXPECT_EQ(*static_cast<std::string*>(made.get()), "");
    made = AssemblyTypeResolver::InitializeGenericField(nullptr, *holder.FindMember("maybe"));
    // The optional comes back holding an empty string; one without a value would not compare equal
    // here.
    EXPECT_EQ(*static_cast<std::optional<std::string>*>(made.get()), std::string());
    made = AssemblyTypeResolver::InitializeGenericField(nullptr, *holder.FindMember("list"));
    EXPECT_TRUE(static_cast<std::vector<int>*>(made.get())->empty());
    // A class held by value and a shared pointer to a concrete class both get a new object.
    EXPECT_NE(AssemblyTypeResolver::InitializeGenericField(nullptr, *holder.FindMember("tool")), nullptr);
    EXPECT_NE(AssemblyTypeResolver::InitializeGenericField(nullptr, *holder.FindMember("score")), nullptr);
    // AbstractService can't be constructed, so the result stays null.
    EXPECT_EQ(AssemblyTypeResolver::InitializeGenericField(nullptr, *holder.FindMember("service")), nullptr);
    auto set = std::make_shared<std::string>("kept");
    // Comparing shared pointers compares addresses: a value that is already set is handed back as
    // the same object, not as an equal copy.
    EXPECT_EQ(AssemblyTypeResolver::InitializeGenericField(set, *holder.FindMember("text")), set);
}

TEST_F(AssemblyTypeResolverTest, EditorModuleIsAbsentOutsideTheEditor) {
    EXPECT_EQ(AssemblyTypeResolver::EditorAssembly(), nullptr);
}

TEST(AssemblyPathsTest, RelativePathByModuleName) {
    // The first three names also begin with the fourth, so the longer endings must be told apart
    // before the plain name. An unknown name, or one in lower case, gives an empty path.
    const std::pair<const char*, const char*> cases[] = {
        {"Assembly-Scripts-firstpass-Editor", "Assets/Scripts/Plugins/Editor/"},
        {"Assembly-Scripts-firstpass", "Assets/Scripts/Plugins/"},
        {"Assembly-Scripts-Editor", "Assets/Scripts/Editor/"},
        {"Assembly-Scripts", "Assets/Scripts/"},
        {"ExternalShared", ""},
        {"assembly-lower", ""},
    };
    for (const auto& [name, path] : cases) {
        EXPECT_EQ(AssemblyTypeResolver::AssemblyRelativePath(name), path) << name;
    }
}

TEST(AssemblyPathsTest, DefinitionFilesDecideFirst) {
    // The file path has backslashes and the project root forward slashes; the results use forward
    // slashes. The absolute folder has no slash at its end, the relative one does.
    const auto tools =
        AssemblyTypeResolver::MakeAssemblyDefInfo("C:\\Project\\Assets\\Tools\\Tools.asmdef", "C:/Project/");
    EXPECT_EQ(tools.FileName, "Tools");
    EXPECT_EQ(tools.AbsolutePath, "C:/Project/Assets/Tools");
    EXPECT_EQ(tools.RelativePath, "Assets/Tools/");
    const auto other = AssemblyTypeResolver::MakeAssemblyDefInfo(
        "/p/Assets/Assembly-Scripts/Assembly-Scripts.asmdef", "/p/");
    const std::vector<AssemblyTypeResolver::AssemblyDefInfo> definitions{tools, other};
    EXPECT_EQ(AssemblyTypeResolver::AssemblyRelativePath("Tools", definitions), "Assets/Tools/");
    // Without definitions this name maps to Assets/Scripts/, as the table above shows; the
    // matching definition file overrides that.
    EXPECT_EQ(AssemblyTypeResolver::AssemblyRelativePath("Assembly-Scripts", definitions),
              "Assets/Assembly-Scripts/");
    // The folder is asked for without the final slash that the stored relative path has, and must
    // still match.
    EXPECT_TRUE(AssemblyTypeResolver::IsAsmDefPath("Assets/Tools", definitions));
    EXPECT_FALSE(AssemblyTypeResolver::IsAsmDefPath("Assets/Other", definitions));
}

// The project's own definition files: found at any depth under the asset folder, once.
TEST(AssemblyPathsTest, DefinitionFilesOfTheProjectAreScannedOnce) {
    // Held by pointer because the test ends this host midway and starts another to get a second
    // scan.
    auto host = std::make_unique<Engine::Host>();
    TestSupport::TempFolder project("asmdef");
    const auto write = [&](const std::string& relative) {
        const std::filesystem::path file = std::filesystem::path(project.Path()) / relative;
        // Opening a file for writing does not create its folders, so they are made first. The
        // stream is a temporary and closes at the end of its statement, so the file is complete
        // before the scan.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "{}";
    };
    write("Assets/Tools/Tools.asmdef");
    write("Assets/Deep/Inner/Inner.asmdef");
    write("Assets/Deep/notes.txt");
    // The data path is the asset folder itself, while the relative paths below still begin with
    // Assets/.
    Engine::Paths::SetApplicationDataPath(project / "Assets");

    const auto& found = AssemblyTypeResolver::AsmDefAssemblies();
    ASSERT_EQ(found.size(), 2u);
    // Inner is expected first although Tools was written first, and the text file beside them is
    // not listed.
    EXPECT_EQ(found[0].FileName, "Inner");
    EXPECT_EQ(found[0].RelativePath, "Assets/Deep/Inner/");
    EXPECT_EQ(found[0].Info.Name, "Inner.asmdef");
    EXPECT_EQ(found[1].FileName, "Tools");
    EXPECT_EQ(found[1].AbsolutePath, std::filesystem::absolute(project / "Assets/Tools").string());

    // The definition file lies one level further down, in Assets/Deep/Inner; a folder above it
    // counts as well.
    EXPECT_TRUE(AssemblyTypeResolver::IsAsmDefPath("Assets/Deep"));
    EXPECT_FALSE(AssemblyTypeResolver::IsAsmDefPath("Assets/Other"));
    // These modules are never registered; the path look-up works from the name. Tools takes its
    // path from the scanned file, while the game has no such file and falls back to its fixed
    // path.
    const Module tools{"Tools", {}, false};
    const Module game{"Assembly-Scripts", {}, false};
    EXPECT_EQ(AssemblyTypeResolver::AssemblyRelativePath(tools), "Assets/Tools/");
    EXPECT_EQ(AssemblyTypeResolver::AssemblyRelativePath(game), "Assets/Scripts/");

    // Written after the scan, so the count must stay at two and not become three.
    write("Assets/Later/Later.asmdef");
    EXPECT_EQ(AssemblyTypeResolver::AsmDefAssemblies().size(), 2u) << "scanned once";

    // The next game scans again.
    host.reset();
    host = std::make_unique<Engine::Host>();
    Engine::Paths::SetApplicationDataPath(project / "Missing");
    EXPECT_TRUE(AssemblyTypeResolver::AsmDefAssemblies().empty()) << "no asset folder, no files";

    // No fixture cleans up here, so the test ends its host and resets the paths itself.
    host.reset();
    Engine::Paths::ResetForTests();
}

TEST(AssemblyGroupTypeHelperTest, PathsByGroup) {
    // The last row casts in a number none of the rows above names; it gives an empty path, as
    // Unspecified does.
    const std::pair<AssemblyGroupType, const char*> cases[] = {
        {AssemblyGroupType::Unspecified, ""},
        {AssemblyGroupType::External, ""},
        {AssemblyGroupType::ExternalEditor, "Editor/"},
        {AssemblyGroupType::LocalPlugins, "Assets/Plugins/Scripts/"},
        {AssemblyGroupType::LocalPluginsEditor, "Assets/Plugins/Scripts/Editor/"},
        {AssemblyGroupType::Local, "Assets/Scripts/"},
        {AssemblyGroupType::LocalEditor, "Assets/Scripts/Editor"}, // no trailing slash
        {static_cast<AssemblyGroupType>(42), ""},
    };
    for (const auto& [group, path] : cases) {
        EXPECT_EQ(AssemblyGroupTypeHelper::ToPath(group), path) << static_cast<int>(group);
    }
}

TEST(AssemblyGroupTypeHelperTest, GroupByNameIsLogged) {
    TestSupport::CaptureLog();
    EXPECT_EQ(AssemblyGroupTypeHelper::ToAssemblyGroupType("ExternalShared"), AssemblyGroupType::External);
    EXPECT_EQ(AssemblyGroupTypeHelper::ToAssemblyGroupType("TarvoEngine.UI"), AssemblyGroupType::External);
    EXPECT_EQ(AssemblyGroupTypeHelper::ToAssemblyGroupType("Assembly-Scripts"), AssemblyGroupType::Local);
    // The logged line holds the module's name, a space and the name of the group chosen for it.
    EXPECT_TRUE(Engine::Log::Contains("ExternalShared External"));
    EXPECT_TRUE(Engine::Log::Contains("Assembly-Scripts Local"));
    Engine::Log::ResetForTests();
}

} // namespace
