/*
 * Checks what a level request leaves behind and where the preload table comes from. A request is
 * recorded by name, by index or as a list, and ReloadLevel later reads that record to choose what
 * to load. Most load tests start from a plain scene, run the change to its end and then compare
 * scenes, the record or the journal. The table tests register a class under the names
 * LoadingHandler looks for and then ask for the table.
 */
#include "LoadingFixture.h"

namespace LoadingTests {

TEST_F(LoadingTest, EachLoadFormRecordsItsRequest) {
    StartAt(1);
    GameManager::LoadLevel(4);
    EXPECT_FALSE(GameManager::NextScene().has_value());
    // Name and index exclude each other: a load by index empties the name, and a load by name sets
    // the index to -1.
    EXPECT_EQ(GameManager::NextSceneID(), 4);
    EXPECT_FALSE(GameManager::IsMultiple());

    // Requests during the change are dropped but still recorded.
    GameManager::LoadLevel("GameScene");
    EXPECT_EQ(GameManager::NextScene(), "GameScene");
    EXPECT_EQ(GameManager::NextSceneID(), -1);

    GameManager::LoadLevel(std::vector<int>{4, 5});
    EXPECT_TRUE(GameManager::IsMultiple());
    // The two list forms exclude each other in the same way, the unused one being empty.
    EXPECT_FALSE(GameManager::NextScenes().has_value());
    EXPECT_EQ(GameManager::NextScenesID(), (std::vector<int>{4, 5}));

    GameManager::LoadLevel(std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(GameManager::NextScenes(), (std::vector<std::string>{"MainMenu"}));
    EXPECT_FALSE(GameManager::NextScenesID().has_value());
    // The change to scene 4 is still under way; it is run to its end so that the test does not
    // stop in the middle of it.
    ASSERT_NE(RunChange(), -1);
}

// ReloadLevel repeats a several-scene request, else reloads the active scene by name.
TEST_F(LoadingTest, ReloadLevelRepeatsTheRequestOrTheActiveScene) {
    struct Case {
        const char* what;
        std::function<void()> first;
        const char* active;
        bool multiple;
    };
    // Index 4 is MainMenu and 5 is GameScene. A list of one entry still counts as several scenes,
    // so its reload keeps IsMultiple true, while the single load comes back as a request by name.
    const std::vector<Case> cases = {
        {"by id", [] { GameManager::LoadLevel(4); }, "MainMenu", false},
        {"by names", [] { GameManager::LoadLevel(std::vector<std::string>{"GameScene"}); }, "GameScene",
         true},
        {"by ids", [] { GameManager::LoadLevel(std::vector<int>{5}); }, "GameScene", true},
    };
    StartAt(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.first();
        ASSERT_NE(RunChange(), -1);
        // Extra frames let work that follows the change settle before the journal is cleared.
        Steps(3);
        const Engine::Scene before = Engine::Scenes::Active();
        Journal().clear();

        GameManager::ReloadLevel();
        ASSERT_NE(RunChange(), -1);
        Steps(3);

        const Engine::Scene after = Engine::Scenes::Active();
        EXPECT_EQ(after.Name(), c.active);
        // The name is the same but the scene must be a new instance, and the old handle must have
        // become invalid.
        EXPECT_FALSE(after == before);
        EXPECT_FALSE(before.IsValid());
        EXPECT_EQ(GameManager::IsMultiple(), c.multiple);
        if (!c.multiple) {
            EXPECT_EQ(GameManager::NextScene(), c.active);
        }
        // Exactly three more lines may follow the loaded notice; its place is counted from the end
        // of the journal.
        EXPECT_EQ(IndexOf("loaded " + std::to_string(after.BuildIndex())),
                  static_cast<int>(Journal().size()) - 4);
    }
}

TEST_F(LoadingTest, ReloadedMenuPreloadsOnlyItsNewComponents) {
    StartAt(1);
    GameManager::LoadLevel("MainMenu");
    ASSERT_NE(RunChange(), -1);
    Steps(3);
    // A copy, because building the new menu overwrites menuPreloads.
    const std::vector<PreloadProbe*> old = menuPreloads;
    Journal().clear();
    GameManager::ReloadLevel();
    ASSERT_NE(RunChange(), -1);
    int preloads = 0;
    // A line counts if it begins with the prefix, so "sync preload" lines are left out. One menu
    // has three probes; a higher count would mean the old ones ran again.
    for (const auto& line : Journal())
        preloads += line.rfind("preload ", 0) == 0;
    EXPECT_EQ(preloads, 3);
    // The stored addresses are compared without touching the old probes, which went away with
    // their scene.
    EXPECT_NE(menuPreloads, old);
}

// Holds the static field that tests register by reflection. It outlives a single test, so the
// tests that fill it also clear it.
class GeneratedTable {
public:
    static inline LoadingHandler::PreloadTable IPreloadSingletons;
};

TEST_F(LoadingTest, PreloadTableComesFromTheGeneratedClassOnce) {
    GeneratedTable::IPreloadSingletons = {std::make_shared<DataProbe>("generated")};
    // Module, class and field names must match what LoadingHandler looks up, or no table is found.
    Engine::Reflect::Registry::RegisterModule("Assembly-Scripts", [](Engine::Reflect::ModuleBuilder& m) {
        m.Class<GeneratedTable>("LoadingHandlerGenerated")
            .StaticField("IPreloadSingletons", &GeneratedTable::IPreloadSingletons);
    });
    ASSERT_TRUE(LoadingHandler::IPreloadSingletons().has_value());
    EXPECT_EQ(LoadingHandler::IPreloadSingletons()->size(), 1u);

    // Looked up once: a later change of the field is not seen.
    GeneratedTable::IPreloadSingletons.clear();
    // Still one entry after the field was emptied, so the handler holds its own copy of the table.
    EXPECT_EQ(LoadingHandler::IPreloadSingletons()->size(), 1u);
    GeneratedTable::IPreloadSingletons.clear();
}

TEST_F(LoadingTest, AssignedPreloadTableSkipsTheLookUp) {
    GeneratedTable::IPreloadSingletons = {std::make_shared<DataProbe>("generated")};
    Engine::Reflect::Registry::RegisterModule("Assembly-Scripts", [](Engine::Reflect::ModuleBuilder& m) {
        m.Class<GeneratedTable>("LoadingHandlerGenerated")
            .StaticField("IPreloadSingletons", &GeneratedTable::IPreloadSingletons);
    });
    // Assigning "no table" counts as an assignment: the registered class would supply one entry,
    // yet the result stays empty.
    LoadingHandler::SetIPreloadSingletons(std::nullopt);
    EXPECT_FALSE(LoadingHandler::IPreloadSingletons().has_value());
    GeneratedTable::IPreloadSingletons.clear();
}

// Only a public static field of the generated class is taken as the table.
TEST_F(LoadingTest, PreloadTableNeedsAPublicStaticField) {
    GeneratedTable::IPreloadSingletons = {std::make_shared<DataProbe>("generated")};
    struct Case {
        const char* what;
        std::function<void(Engine::Reflect::ClassBuilder<GeneratedTable>&)> declare;
    };
    // Three near misses: right name but private, right name but a property, and a public static
    // field under another name.
    const std::vector<Case> cases = {
        {"private field",
         [](auto& c) {
             c.StaticField("IPreloadSingletons", &GeneratedTable::IPreloadSingletons,
                           Engine::Reflect::MemberFlags::Private);
         }},
        {"static property",
         [](auto& c) {
             c.StaticProperty("IPreloadSingletons", [] { return GeneratedTable::IPreloadSingletons; });
         }},
        {"field of another name",
         [](auto& c) { c.StaticField("Singletons", &GeneratedTable::IPreloadSingletons); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts from an empty registry, so a declaration from the round before cannot
        // answer for this one.
        Engine::Reflect::Registry::ResetForTests();
        Engine::Reflect::Registry::RegisterModule("Assembly-Scripts", [&](Engine::Reflect::ModuleBuilder& m) {
            auto generated = m.Class<GeneratedTable>("LoadingHandlerGenerated");
            c.declare(generated);
        });
        EXPECT_FALSE(LoadingHandler::IPreloadSingletons().has_value());
    }
    GeneratedTable::IPreloadSingletons.clear();
}

TEST_F(LoadingTest, WithoutAGeneratedClassThereIsNoTable) {
    // Nothing was registered by this test, so the look-up must end in an empty result and not in
    // an error.
    EXPECT_FALSE(LoadingHandler::IPreloadSingletons().has_value());
}

} // namespace LoadingTests
