// The map validator over every shipped map and over a table of broken ones, the checks of
// the collision matrix source, and the generator's sources.

#include "support/GameFixture.h"

#include "Engine/json/EngineJson.h"
#include "Scripts/data/MapValidator.h"
#include "Scripts/player/StorySpeed.h"
#include "Scripts/pictures/TerrainTemplates.h"
#include "tools/content/GameContent.h"

#include <filesystem>

namespace GameTests {

namespace {

using Quabb::MapData;
using Quabb::MapObject;
using Quabb::MapValidator;
using Quabb::PlatformData;
using Quabb::PlatformTypes;
using Quabb::TerrainTemplates;

// The number of story maps, also handed as the total to the validator, the speed curve and the
// generator. The generator test asserts that StoryMaps.txt yields exactly this many plans, so a
// map added there means raising this number too.
constexpr int kMaps = 34;

// The root under which the tests look for Assets. Without QUABB_SOURCE_DIR it is the working
// directory, so the sources are then found only when the tests start from the source root.
std::string SourceDir() {
    const char* root = std::getenv("QUABB_SOURCE_DIR");
    return root != nullptr ? std::string(root) : std::string(".");
}

// Parses the matrix from its text source on each call. A parse problem fails the running test
// without ending it, and the pointer can then be null, which the shipped-map and broken-map tests
// rule out with an ASSERT before using it.
std::shared_ptr<PlatformData> ShippedMatrix() {
    std::vector<std::string> problems;
    const std::string text = TestFiles::Read(SourceDir() + "/Assets/Content/CollisionMatrix.txt");
    auto matrix = Quabb::Content::ParseCollisionMatrix(text, problems);
    EXPECT_TRUE(problems.empty());
    return matrix;
}

// Map 5 of 34: start, the kinds with 4-unit gaps and 2-piece platforms, finish.
MapData Good(std::vector<PlatformTypes> kinds, int id = 5) {
    MapData map;
    map.MapID = id;
    // The star thresholds have to ascend: the broken table lifts this 50 to 90, past the 80 below,
    // and expects a refusal.
    map.Start2Score = 50;
    map.Start3Score = 80;
    float x = 0.0f;
    // A platform of Size n spans n + 2 units, so a size of 2 gives 4 units, and with the gap each
    // platform starts 8 after the one before: 0, 8, 16 and so on. x is captured by reference to
    // carry the position from call to call. The tests below move platforms relative to these
    // numbers.
    auto add = [&](std::uint8_t templateId, int size) {
        MapObject object;
        object.ID = templateId;
        object.Size = static_cast<std::uint8_t>(size);
        object.Position = Engine::Vector2(x, 0.0f);
        x += static_cast<float>(size + 2) + 4.0f;
        map.Objects.push_back(object);
    };
    add(TerrainTemplates::StartID, 2);
    for (PlatformTypes kind : kinds)
        add(TerrainTemplates::IdOf(kind), 2);
    add(TerrainTemplates::FinishID, 2);
    // A phase is stored as the index of its last platform, that one included. Here a single phase
    // covers the map: three kinds make five objects and the phase list {4}.
    map.Phases = {static_cast<int>(map.Objects.size()) - 1};
    return map;
}

// Three kinds with three different forms, which keeps the single phase from Good within the two to
// four forms a phase may offer.
std::vector<PlatformTypes> Plain() {
    return {PlatformTypes::Standard, PlatformTypes::Water, PlatformTypes::Ice};
}

class MapValidatorTest : public GameFixture {};

TEST_F(MapValidatorTest, EveryShippedMapPassesThePlayRules) {
    const std::shared_ptr<PlatformData> matrix = ShippedMatrix();
    ASSERT_NE(matrix, nullptr);
    // The maps come from the generated resources, MapData_0.txt to MapData_33.txt, so they have to
    // exist before this test runs.
    const std::filesystem::path maps = std::filesystem::path(Engine::Resources::GeneratedRoot()) / "Maps";
    int found = 0;
    float previousSpeed = 0.0f;
    std::size_t previousLength = 0;
    for (int id = 0; id < kMaps; ++id) {
        SCOPED_TRACE("map " + std::to_string(id));
        const std::string text = ReadFile((maps / ("MapData_" + std::to_string(id) + ".txt")).string());
        // An empty text ends the test here instead of reaching the JSON reader.
        ASSERT_FALSE(text.empty());
        const MapData map = Engine::EngineJson::FromJson<MapData>(text);
        EXPECT_EQ(map.MapID, id);
        std::vector<std::string> problems;
        EXPECT_TRUE(MapValidator::CheckPlay(map, kMaps, *matrix, problems))
            << ::testing::PrintToString(problems);
        // Rising difficulty: never slower, never shorter.
        const float speed = Quabb::StorySpeed(kMaps, id, 100);
        EXPECT_GE(speed, previousSpeed);
        // Map 1 is compared with 0 because it may be shorter than the tutorial map 0. From map 2
        // on, each map must have at least as many objects as its predecessor; equal counts pass.
        EXPECT_GE(map.Objects.size(), id == 1 ? 0 : previousLength);
        previousSpeed = speed;
        previousLength = map.Objects.size();
        ++found;
    }
    EXPECT_EQ(found, kMaps);
}

// Each case takes a fresh valid map of five objects, applies one change and expects a refusal
// whose text names that change. A new validator rule gets its row in the table.
TEST_F(MapValidatorTest, BrokenMapsAreRejected) {
    const std::shared_ptr<PlatformData> matrix = ShippedMatrix();
    ASSERT_NE(matrix, nullptr);
    struct Case {
        const char* name;
        std::function<void(MapData&)> breakIt;
        const char* expected;
    };
    const std::uint8_t wall = TerrainTemplates::IdOf(PlatformTypes::Wall);
    const std::vector<Case> cases = {
        {"unknown platform id", [](MapData& m) { m.Objects[2].ID = 99; }, "unknown platform id 99"},
        {"no start platform",
         [](MapData& m) { m.Objects[0].ID = TerrainTemplates::IdOf(PlatformTypes::Standard); },
         "not a start platform"},
        {"no finish platform",
         [](MapData& m) { m.Objects.back().ID = TerrainTemplates::IdOf(PlatformTypes::Ice); },
         "not a finish platform"},
        {"a start platform inside", [](MapData& m) { m.Objects[2].ID = TerrainTemplates::StartID; },
         "inside the map"},
        {"second-to-last is a wall", [wall](MapData& m) { m.Objects[m.Objects.size() - 2].ID = wall; },
         "second-to-last platform is a wall"},
        {"two walls in a row", [wall](MapData& m) { m.Objects[1].ID = m.Objects[2].ID = wall; },
         "two walls in a row"},
        {"no phases", [](MapData& m) { m.Phases.clear(); }, "no phases"},
        {"phases not ascending",
         [](MapData& m) {
             // The second phase ends where the first one does and would hold no platform, so a
             // repeated index is refused just like a falling one.
             m.Phases = {3, 3};
         },
         "does not end after"},
        {"phase beyond the list",
         [](MapData& m) {
             // The map has indices 0 to 4, so 40 points far past its end while the list itself
             // still ascends.
             m.Phases = {1, 40};
         },
         "ends outside"},
        {"stars out of order", [](MapData& m) { m.Start2Score = 90; }, "star thresholds"},
        {"too few platforms", [](MapData& m) { m.Objects.resize(1); }, "needs a start and a finish"},
        {"platforms overlap", [](MapData& m) { m.Objects[2].Position.x = m.Objects[1].Position.x + 1.0f; },
         "touch or overlap"},
        {"gap too short for the speed", [](MapData& m) { m.Objects[2].Position.x -= 2.5f; }, "shorter than"},
        {"gap too long",
         [](MapData& m) {
             // Platform 3 and those behind it all move by 6, which widens only the gap between 2
             // and 3, from 4 to 10 units. Moving platform 3 alone would push it into platform 4
             // and mix in an overlap.
             m.Objects[3].Position.x += 6.0f;
             for (std::size_t i = 4; i < m.Objects.size(); ++i)
                 m.Objects[i].Position.x += 6.0f;
         },
         "too long"},
        {"step too high", [](MapData& m) { m.Objects[2].Position.y = 5.0f; }, "too high"},
        {"not a finite position",
         [](MapData& m) { m.Objects[1].Position.y = std::numeric_limits<float>::quiet_NaN(); }, "finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapData map = Good(Plain());
        std::vector<std::string> problems;
        // The unbroken map has to pass first, so that the refusal below can only come from the
        // change made by breakIt.
        ASSERT_TRUE(MapValidator::CheckPlay(map, kMaps, *matrix, problems))
            << ::testing::PrintToString(problems);
        c.breakIt(map);
        EXPECT_FALSE(MapValidator::CheckPlay(map, kMaps, *matrix, problems));
        // Only a part of the printed list is searched for, since one change may break several
        // rules and bring further messages.
        EXPECT_NE(::testing::PrintToString(problems).find(c.expected), std::string::npos)
            << ::testing::PrintToString(problems);
    }
}

TEST_F(MapValidatorTest, WallsAreJumpedOverInsideTheirGap) {
    const std::shared_ptr<PlatformData> matrix = ShippedMatrix();
    // The third kind matters: once platform 2 is a wall, Standard and Water are left to give the
    // phase its minimum of two forms.
    MapData map = Good({PlatformTypes::Standard, PlatformTypes::Ice, PlatformTypes::Water});
    // Platform 2 becomes a wall standing in the middle of an 8-unit jump from 1 to 3.
    map.Objects[2].ID = TerrainTemplates::IdOf(PlatformTypes::Wall);
    // Size 0 leaves the wall 2 units wide. Platform 1 spans 8 to 12 and platform 3 moves to 20, so
    // a wall at 15 covers 15 to 17, with 3 units free on both sides.
    map.Objects[2].Size = 0;
    map.Objects[3].Position.x = map.Objects[1].Position.x + 4.0f + 8.0f;
    map.Objects[2].Position.x = map.Objects[1].Position.x + 4.0f + 3.0f;
    // Platform 3 has moved from 24 to 20, so what follows is placed again from its new position:
    // the finish goes to 28 and keeps its 4-unit gap.
    for (std::size_t i = 4; i < map.Objects.size(); ++i)
        map.Objects[i].Position.x = map.Objects[i - 1].Position.x + 8.0f;
    std::vector<std::string> problems;
    EXPECT_TRUE(MapValidator::CheckPlay(map, kMaps, *matrix, problems)) << ::testing::PrintToString(problems);

    map.Objects[2].Position.x = map.Objects[1].Position.x + 1.0f; // on top of the platform before
    EXPECT_FALSE(MapValidator::CheckPlay(map, kMaps, *matrix, problems));
    EXPECT_NE(::testing::PrintToString(problems).find("wall does not stand inside"), std::string::npos);
}

// The action bar shows two to four forms; every phase must give it that many, the last phase
// without the finish.
TEST_F(MapValidatorTest, EveryPhaseOffersTheBarTwoToFourForms) {
    const std::shared_ptr<PlatformData> matrix = ShippedMatrix();
    using enum PlatformTypes;
    struct Case {
        const char* name;
        std::vector<PlatformTypes> kinds;
        std::vector<int> phases;
        bool playable;
    };
    // Phase ends count from the start platform at index 0. With five kinds and {2, 6}, the first
    // phase holds Standard and Water, the second Ice, Ventillator and Web, plus the finish. A kind
    // that occurs twice adds one form, and a last phase with nothing but the finish is allowed.
    const std::vector<Case> cases = {
        {"three forms in one phase", {Standard, Water, Ice}, {4}, true},
        {"four forms", {Standard, Water, Ice, Ventillator}, {5}, true},
        {"two phases of two and three", {Standard, Water, Ice, Ventillator, Web}, {2, 6}, true},
        {"an empty last phase", {Standard, Water}, {2, 3}, true},
        {"a phase of one kind", {Standard, Standard, Water, Ice}, {2, 5}, false},
        {"five forms in one phase", {Standard, Water, Ice, Ventillator, Web}, {6}, false},
        {"the finish does not count", {Water}, {2}, false},
        {"a last phase of one kind", {Standard, Water, Ice, Ice}, {3, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapData map = Good(c.kinds);
        map.Phases = c.phases;
        std::vector<std::string> problems;
        EXPECT_EQ(MapValidator::CheckPlay(map, kMaps, *matrix, problems), c.playable)
            << ::testing::PrintToString(problems);
        if (!c.playable) {
            // The maps are otherwise valid, so the refusal has to name the forms and not some
            // other rule.
            EXPECT_NE(::testing::PrintToString(problems).find("forms it cannot show"), std::string::npos);
        }
    }
}

// The tutorial slows time after take-off; map 0 must give it room, and must hold the Fish
// platform followed by a Humanoid one that the tutorial waits for.
TEST_F(MapValidatorTest, FirstMapRules) {
    const std::shared_ptr<PlatformData> matrix = ShippedMatrix();
    MapData map = Good({PlatformTypes::Standard, PlatformTypes::Water, PlatformTypes::Standard}, 0);
    std::vector<std::string> problems;
    ASSERT_TRUE(MapValidator::CheckPlay(map, kMaps, *matrix, problems)) << ::testing::PrintToString(problems);

    MapData shortGap = map;
    shortGap.Objects[2].Position.x -= 2.0f; // a 2-unit gap: fine for speed 3, not for the slow-down
    EXPECT_FALSE(MapValidator::CheckPlay(shortGap, kMaps, *matrix, problems));
    EXPECT_NE(::testing::PrintToString(problems).find("tutorial"), std::string::npos);
    problems.clear();
    // The same map under another number passes, which shows that the 2-unit gap offends only the
    // tutorial rule of map 0.
    shortGap.MapID = 1;
    EXPECT_TRUE(MapValidator::CheckPlay(shortGap, kMaps, *matrix, problems))
        << ::testing::PrintToString(problems);

    // Ice takes the place of Water, so no Fish platform is left for the tutorial to wait for.
    MapData noFish = Good({PlatformTypes::Standard, PlatformTypes::Ice, PlatformTypes::Standard}, 0);
    problems.clear();
    EXPECT_FALSE(MapValidator::CheckPlay(noFish, kMaps, *matrix, problems));
    MapData fishLast = Good({PlatformTypes::Ice, PlatformTypes::Water}, 0);
    fishLast.Objects.back().ID = TerrainTemplates::FinishID;
    // The finish is Standard, so it counts as the Humanoid platform after the Fish one.
    problems.clear();
    EXPECT_TRUE(MapValidator::CheckPlay(fishLast, kMaps, *matrix, problems))
        << ::testing::PrintToString(problems);
}

TEST_F(MapValidatorTest, MatrixChecks) {
    std::vector<std::string> problems;
    EXPECT_TRUE(MapValidator::CheckMatrix(*ShippedMatrix(), problems)) << ::testing::PrintToString(problems);

    struct Case {
        const char* name;
        std::optional<std::vector<int>> masks;
        const char* expected;
    };
    // The mask list is copied out within this statement, while the temporary pointer still keeps
    // the matrix alive. The edits below therefore touch only the copy.
    std::vector<int> deadForm = *ShippedMatrix()->CollisionMatrix;
    // Each entry is a bit mask of the forms a platform kind accepts, and bit 0 stands for the dead
    // form, which no kind may accept.
    deadForm[2] |= 1;
    std::vector<int> nobody = *ShippedMatrix()->CollisionMatrix;
    // Bit 12 alone makes the mask non-zero, yet it belongs to no living form. The check therefore
    // has to look at the known form bits and not merely compare with zero.
    nobody[4] = 1 << 12;
    const std::vector<Case> cases = {
        {"no list", std::nullopt, "one entry per platform kind"},
        {"too short", std::vector<int>(10, 2), "one entry per platform kind"},
        {"bit 0 set", deadForm, "dead form"},
        {"a kind without a living form", nobody, "accepts no living form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformData data;
        data.CollisionMatrix = c.masks;
        problems.clear();
        EXPECT_FALSE(MapValidator::CheckMatrix(data, problems));
        EXPECT_NE(::testing::PrintToString(problems).find(c.expected), std::string::npos);
    }
}

TEST_F(MapValidatorTest, SourcesWithMistakesAreRefused) {
    struct Case {
        const char* name;
        bool matrix;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"unknown kind", true, "Lava: Fish\n"},
        {"unknown form", true, "Water: Shark\n"},
        {"the dead form", true, "Water: None\n"},
        {"no colon", true, "Water Fish\n"},
        {"ids out of order", false, "map 1 stars 50 80 platforms 10 kinds Standard\n"},
        {"walls only", false, "map 0 stars 50 80 platforms 10 kinds Wall\n"},
        {"unknown keyword", false, "map 0 stars 50 80 layout 10\n"},
        {"a sequence with None", false, "map 0 stars 50 80 sequence Standard None\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        if (c.matrix) {
            // A refused matrix source yields no matrix at all, whereas the story map parser below
            // is judged by its problem list alone.
            EXPECT_EQ(Quabb::Content::ParseCollisionMatrix(c.text, problems), nullptr);
        } else {
            Quabb::Content::ParseStoryMaps(c.text, problems);
        }
        EXPECT_FALSE(problems.empty());
    }
}

TEST_F(MapValidatorTest, GeneratorIsDeterministicAndItsToolChecksFiles) {
    std::vector<std::string> problems;
    const std::string text = TestFiles::Read(SourceDir() + "/Assets/Content/StoryMaps.txt");
    const std::vector<Quabb::Content::MapRecipe> plans = Quabb::Content::ParseStoryMaps(text, problems);
    ASSERT_TRUE(problems.empty());
    ASSERT_EQ(static_cast<int>(plans.size()), kMaps);
    // The same plan is generated twice and compared as JSON text, so a difference in any written
    // field shows up.
    EXPECT_EQ(Engine::EngineJson::ToJson(Quabb::Content::GenerateMap(plans[20], kMaps)),
              Engine::EngineJson::ToJson(Quabb::Content::GenerateMap(plans[20], kMaps)));

    // The check mode over files: one good, one broken.
    const std::string good = (Folder() / "good.json").string();
    const std::string bad = (Folder() / "bad.json").string();
    MapData map = Good(Plain());
    WriteFile(good, Engine::EngineJson::ToJson(map));
    map.Phases.clear();
    WriteFile(bad, Engine::EngineJson::ToJson(map));
    EXPECT_EQ(Quabb::Content::CheckMapFiles(SourceDir() + "/Assets", {good}, kMaps), 0);
    // The good file comes first, so the result also shows that a pass does not end the check
    // before the broken file is reached.
    EXPECT_EQ(Quabb::Content::CheckMapFiles(SourceDir() + "/Assets", {good, bad}, kMaps), 1);
}

} // namespace

} // namespace GameTests
