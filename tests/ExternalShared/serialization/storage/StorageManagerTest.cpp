/*
 * Tests StorageManager from the first request of a type to its file and back, including what
 * happens when files are damaged, unreadable or blocked. Much of it runs in a loop over a table of
 * three formats, so the same rules are checked for engine JSON, binary and mapper JSON. A test
 * changes the held object, saves it, and calls NewGame to drop what is in memory, since a second
 * request in the same game is served without reading the file. The hook log shows which path a
 * request took: OnCreateNew and OnReBuild for a new object, OnReBuild alone for a loaded one.
 */
#include "StorageFixture.h"

#include "Engine/loop/Host.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"
#include "ExternalShared/runtime/routines/GameManager.h"

#include <regex>

#include <unistd.h>

using Engine::Reflect::TypeInfo;
using Engine::Reflect::TypeOf;

namespace StorageTest {
namespace {

using Strings = std::vector<std::string>;

// The same life cycle in each format.
struct Format {
    const char* name;
    // A function and not a stored reference: the table is built at program start, while the types
    // are registered in SetUp.
    const TypeInfo& (*type)();
    std::shared_ptr<Recorded> (*data)();
    bool (*save)();
    void (*set)(std::shared_ptr<Recorded>, bool);
    std::shared_ptr<Recorded> (*make)();
    void (*clear)();
    // What Clear leaves in the file, and whether the next load makes a new object.
    const char* clearedFile;
    // False for engine JSON, whose "{}" still loads as an object with default values.
    bool newAfterClear;
};

// The lambdas capture nothing and take the type from T, which lets them convert to the plain
// function pointers in Format.
template <class T> Format FormatOf(const char* name, const char* clearedFile, bool newAfterClear) {
    return {name,
            []() -> const TypeInfo& { return TypeOf<T>(); },
            [] { return std::static_pointer_cast<Recorded>(StorageManager::Data<T>()); },
            [] { return StorageManager::Save<T>(); },
            [](std::shared_ptr<Recorded> value, bool force) {
                // The cast is unchecked, so the value must really be a T. The tests pass objects
                // that came from make of the same format.
                StorageManager::Set<T>(std::static_pointer_cast<T>(value), force);
            },
            []() -> std::shared_ptr<Recorded> { return std::make_shared<T>(); },
            [] { StorageManager::Clear<T>(); },
            clearedFile,
            newAfterClear};
}

// The order matters: the tests on damaged files pick their format by index, 0 for engine JSON, 1
// for binary and 2 for mapper JSON.
const Format kFormats[] = {
    FormatOf<EngineRecord>("engine JSON", "{}", false),
    FormatOf<BinaryRecord>("binary", "", true),
    FormatOf<MapperRecord>("mapper JSON", "", true),
};

// Each test is one game; NewGame ends it and starts the next, which reads the files again.
class StorageManagerTest : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        // Comes after the base SetUp, so the game starts with the data folder set and the types
        // registered.
        NewGame();
    }
};

TEST_F(StorageManagerTest, FirstRequestMakesANewObjectAndTheSecondIsServedFromMemory) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        Calls().clear();
        const auto first = f.data();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(Calls(), (Strings{"new.OnCreateNew", "new.OnReBuild"}));
        EXPECT_FALSE(StorageManager::HasLocalSave(f.type())) << "a request writes nothing";

        // A file that appears later is not read: the held object stays.
        WriteFile(StorageManager::GetFileName(f.type()), "{\"Coins\":5}");
        EXPECT_EQ(f.data(), first);
        // Still the two entries of the first request, so the second one ran no hook.
        EXPECT_EQ(Calls().size(), 2u);
    }
}

TEST_F(StorageManagerTest, SaveWritesTheTypesFileThatLoadsBack) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        EXPECT_FALSE(StorageManager::HasLocalSave(f.type()));
        f.data()->Coins = 42;
        f.data()->Label = "kept";
        // Drops the entries of the first request, leaving the save's own.
        Calls().clear();
        ASSERT_TRUE(f.save());
        EXPECT_EQ(Calls(), Strings{"kept.OnSave"});
        EXPECT_TRUE(StorageManager::HasLocalSave(f.type()));
        EXPECT_TRUE(std::filesystem::exists(Documents() + f.type().FullName()));
    }
    ASSERT_TRUE(StorageManager::SaveTimeStamp().has_value());
    EXPECT_TRUE(std::regex_match(*StorageManager::SaveTimeStamp(), std::regex("[0-9]{14}")));
    EXPECT_TRUE(std::filesystem::exists(Documents() + "Game.Save.EngineRecord"));
    EXPECT_TRUE(std::filesystem::exists(Documents() + "BinaryRecord")) << "global types use their plain name";

    // Ends the game that holds the objects, so the values below can come from nowhere but the
    // files.
    NewGame();
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        Calls().clear();
        const auto loaded = f.data();
        EXPECT_EQ(loaded->Coins, 42);
        EXPECT_EQ(loaded->Label, "kept");
        // The entry says "kept" and not "new", which shows that the fields are filled in before
        // OnReBuild runs.
        EXPECT_EQ(Calls(), Strings{"kept.OnReBuild"}) << "a loaded object is not new";
    }
}

TEST_F(StorageManagerTest, SetReplacesAHeldObjectWithHooksAndForcedSave) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        f.data()->Label = "old";
        auto replacement = f.make();
        replacement->Label = "replacement";
        replacement->Coins = 7;
        Calls().clear();
        f.set(replacement, true);
        // The old object is told first, then the new one is announced, and the forced save comes
        // last, so it writes what the OnLoaded and OnReBuild hooks have left.
        EXPECT_EQ(Calls(), (Strings{"old.OnInvalidate", "replacement.OnLoaded", "replacement.OnReBuild",
                                    "replacement.OnSave"}));
        EXPECT_EQ(f.data(), replacement);

        NewGame();
        EXPECT_EQ(f.data()->Coins, 7) << "the replacement was written";
    }
}

TEST_F(StorageManagerTest, SetOfATypeNotHeldOnlyAddsIt) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        Calls().clear();
        auto value = f.make();
        value->Label = "added";
        f.set(value, false);
        EXPECT_TRUE(Calls().empty());
        EXPECT_FALSE(StorageManager::HasLocalSave(f.type()));
        EXPECT_EQ(f.data(), value);
        // This time the type is held, so it is a replacement, but without force it still writes
        // nothing.
        f.set(f.make(), false);
        EXPECT_FALSE(StorageManager::HasLocalSave(f.type())) << "no forced save, no file";
    }
    // Makes the type not held again, which the forced Set below needs.
    StorageManager::Clear<EngineRecord>();
    auto forced = std::make_shared<EngineRecord>();
    forced->Label = "forced";
    StorageManager::Set<EngineRecord>(forced, true);
    // Looks at the last entry alone, because the list still has the calls from the loop and from
    // Clear.
    EXPECT_EQ(Calls().back(), "forced.OnSave") << "no replacement hooks for a type not held";
    EXPECT_TRUE(StorageManager::HasLocalSave<EngineRecord>());
    EXPECT_TRUE(StorageManager::SaveTimeStamp().has_value());
}

TEST_F(StorageManagerTest, ClearLeavesTheFormatsEmptyForm) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        f.data()->Coins = 9;
        ASSERT_TRUE(f.save());
        Calls().clear();
        f.clear();
        EXPECT_EQ(Calls(), Strings{"new.OnInvalidate"});
        EXPECT_FALSE(StorageManager::IsHeld(f.type()));
        EXPECT_EQ(ReadFile(StorageManager::GetFileName(f.type())), f.clearedFile);

        Calls().clear();
        const auto next = f.data();
        EXPECT_EQ(next->Coins, 0) << "the cleared data is gone";
        // The "{}" of engine JSON counts as a saved object, so it is loaded and OnCreateNew is not
        // called. The other two formats start from nothing.
        const Strings expected =
            f.newAfterClear ? Strings{"new.OnCreateNew", "new.OnReBuild"} : Strings{"new.OnReBuild"};
        EXPECT_EQ(Calls(), expected);
        EXPECT_FALSE(std::filesystem::exists(StorageManager::GetFileName(f.type()) + ".corrupt"))
            << "an empty file is not a damaged one";
    }
}

TEST_F(StorageManagerTest, HooksThatUseTheStorageDuringSetAndClearAll) {
    // The invalidated record loads two more types, so the held table grows under the hook.
    InvalidateAction() = [] {
        StorageManager::Data<MapperRecord>();
        StorageManager::Data<BinaryRecord>();
    };
    StorageManager::Data<EngineRecord>()->Label = "old";
    auto replacement = std::make_shared<EngineRecord>();
    replacement->Label = "replacement";
    // The old record's hook runs inside this call and adds two types to the table. A slot looked
    // up before the hook may no longer be valid after it, so the replacement has to land in the
    // right place all the same.
    StorageManager::Set<EngineRecord>(replacement, true);
    EXPECT_EQ(StorageManager::Data<EngineRecord>(), replacement);
    EXPECT_TRUE(StorageManager::IsHeld(TypeOf<MapperRecord>()));
    EXPECT_TRUE(StorageManager::IsHeld(TypeOf<BinaryRecord>()));
    EXPECT_EQ(StorageManager::Data<EngineRecord>(), replacement) << "still one slot per type";

    // During ClearAll a hook that asks for a type again gets it, and the table still ends empty.
    InvalidateAction() = [] { StorageManager::Data<SyncRecord>(); };
    Calls().clear();
    StorageManager::ClearAll();
    // The order is that of loading: the engine record, then the mapper and binary ones that the
    // earlier hook brought in. SyncRecord is loaded by the hook during ClearAll and has to go too,
    // but it is not a Recorded and logs nothing.
    EXPECT_EQ(Calls(), (Strings{"replacement.OnInvalidate", "new.OnInvalidate", "new.OnInvalidate"}));
    for (const TypeInfo* type : {&TypeOf<EngineRecord>(), &TypeOf<MapperRecord>(), &TypeOf<BinaryRecord>(),
                                 &TypeOf<SyncRecord>()})
        EXPECT_FALSE(StorageManager::IsHeld(*type)) << type->FullName();
}

TEST_F(StorageManagerTest, SerializerIsChosenByPreference) {
    // The version numbers stand for the serializers here: 3 is binary, 2 engine JSON and 1 the
    // mapper, which takes types with neither a pair nor a marker.
    EXPECT_EQ(StorageManager::GetSerializerForType(TypeOf<BinaryRecord>()).VersionNumber(), 3)
        << "binary wins over the engine JSON marker";
    EXPECT_EQ(StorageManager::GetSerializerForType(TypeOf<EngineRecord>()).VersionNumber(), 2);
    EXPECT_EQ(StorageManager::GetSerializerForType(TypeOf<MapperRecord>()).VersionNumber(), 1);

    StorageManager::Data<BinaryRecord>()->Label = "bin";
    ASSERT_TRUE(StorageManager::Save<BinaryRecord>());
    // Five bytes: one that opens field 2, the length 3, and "bin". Coins is 0 and takes no space.
    // The literal is split because a hex escape runs on over hex digits, and "\x03b" would be read
    // as one escape.
    EXPECT_EQ(ReadFile(Documents() + "BinaryRecord"), std::string("\x12\x03"
                                                                  "bin",
                                                                  5));

    struct Case {
        int version;
        int expected;
    };
    // The versions 0 and 9 belong to no serializer and fall back to the mapper, 1.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{0, 1}, Case{9, 1}}) {
        EXPECT_EQ(
            StorageManager::GetSerializerFromVersion(static_cast<std::uint8_t>(c.version)).VersionNumber(),
            c.expected);
    }
}

TEST_F(StorageManagerTest, SaveAllWithNothingHeldIsTrueAndStampsNothing) {
    // With nothing to write there is nothing to fail, so the result is true, yet no time stamp is
    // made.
    EXPECT_TRUE(StorageManager::SaveAll());
    EXPECT_FALSE(StorageManager::SaveTimeStamp().has_value());
}

TEST_F(StorageManagerTest, SaveAllWritesEveryHeldObject) {
    // The request is made for its effect: it puts the object into the table that SaveAll walks.
    for (const Format& f : kFormats)
        f.data();
    EXPECT_TRUE(StorageManager::SaveAll());
    for (const Format& f : kFormats)
        EXPECT_TRUE(StorageManager::HasLocalSave(f.type())) << f.name;
    EXPECT_TRUE(StorageManager::SaveTimeStamp().has_value());
}

TEST_F(StorageManagerTest, SaveAllGoesOnAfterAThrowingOrFailingWriter) {
    // The throwing record is loaded first and the mapper record second, so the mapper's file shows
    // that the loop went on after the exception.
    StorageManager::Data<EngineRecord>()->ThrowOnSave = true;
    StorageManager::Data<MapperRecord>();
    StorageManager::Data<BinaryRecord>();
    // A folder where the binary record's file should be: its write fails.
    std::filesystem::create_directories(StorageManager::GetFileName(TypeOf<BinaryRecord>()));

    // The exception from the hook ends up in the log and in the false result and does not reach
    // the caller.
    EXPECT_FALSE(StorageManager::SaveAll());
    EXPECT_FALSE(StorageManager::HasLocalSave<BinaryRecord>()) << "a folder is no saved file";
    EXPECT_TRUE(StorageManager::HasLocalSave<MapperRecord>()) << "written after the throwing one";
    EXPECT_FALSE(StorageManager::HasLocalSave<EngineRecord>());
    EXPECT_TRUE(Engine::Log::Contains("save hook failed"));

    // Both causes are removed, and the objects are still held, so the same call now succeeds.
    StorageManager::Data<EngineRecord>()->ThrowOnSave = false;
    std::filesystem::remove(StorageManager::GetFileName(TypeOf<BinaryRecord>()));
    EXPECT_TRUE(StorageManager::SaveAll());
}

TEST_F(StorageManagerTest, InterruptedSaveKeepsThePreviousFile) {
    StorageManager::Data<EngineRecord>()->Coins = 1;
    ASSERT_TRUE(StorageManager::Save<EngineRecord>());
    const std::string before = ReadFile(StorageManager::GetFileName(TypeOf<EngineRecord>()));

    StorageManager::Data<EngineRecord>()->Coins = 2;
    // The hook throws at the last step before the new content takes the place of the old file,
    // which is where an interruption would do the most harm.
    Vexo::Helpers::FileHelper::SetBeforeReplaceHookForTests(
        [](const std::string&) { throw std::runtime_error("power lost"); });
    EXPECT_FALSE(StorageManager::Save<EngineRecord>());
    EXPECT_FALSE(StorageManager::SaveAll());
    // The hook is set for the whole process, so it is taken out before anything else saves.
    Vexo::Helpers::FileHelper::SetBeforeReplaceHookForTests(nullptr);

    EXPECT_EQ(ReadFile(StorageManager::GetFileName(TypeOf<EngineRecord>())), before);
    // The held object still has 2 coins; a new game has to read the file, which kept 1.
    NewGame();
    EXPECT_EQ(StorageManager::Data<EngineRecord>()->Coins, 1);
}

TEST_F(StorageManagerTest, UnreadableFileIsKeptAsideAndReplacedByANewObject) {
    struct Case {
        const Format& format;
        std::string content;
    };
    // Each content breaks off early. In the binary one the length byte 0x64 announces 100 bytes of
    // text, and two follow.
    const Case cases[] = {
        {kFormats[0], "{\"Coins\": 3,"},
        {kFormats[1], "\x12\x64"
                      "ab"}, // a text longer than the file
        {kFormats[2], "[1, 2"},
    };
    for (const Case& c : cases) {
        const Format& f = c.format;
        SCOPED_TRACE(f.name);
        const std::string file = StorageManager::GetFileName(f.type());
        const std::string& content = c.content;
        WriteFile(file, content);
        Calls().clear();

        const auto object = f.data();
        ASSERT_NE(object, nullptr);
        // A damaged file leads to the same hooks as no file at all.
        EXPECT_EQ(Calls(), (Strings{"new.OnCreateNew", "new.OnReBuild"}));
        EXPECT_EQ(ReadFile(file + ".corrupt"), content) << "the damaged bytes are kept";

        object->Coins = 4;
        ASSERT_TRUE(f.save());
        NewGame();
        EXPECT_EQ(f.data()->Coins, 4) << "the next save replaced the file";
    }
}

// Lines of the captured log that contain the fragment.
int LogLines(const std::string& fragment) {
    // Counts log lines, not hits, so a line that has the fragment twice adds one.
    int n = 0;
    for (const Engine::LogEntry& entry : Engine::Log::Captured())
        n += entry.message.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

TEST_F(StorageManagerTest, EveryCorruptFileIsKeptAsideUnderItsOwnNumber) {
    struct Case {
        const Format& format;
        std::vector<std::string> contents; // written and loaded one after the other
    };
    // Besides texts that are cut off, the engine JSON cases have a bare number and a word where
    // Coins needs a number. Both are well-formed JSON that does not fit the record.
    const Case cases[] = {
        {kFormats[0], {"{\"Coins\": 3,", "5", "{\"Coins\":\"many\"}"}},
        {kFormats[1], {"\x12\x64", "\x08"}},
        // Mapper texts that parse but hold no object are corrupt too.
        {kFormats[2], {"5", "[1,2]", "null", "{\"Coins\":"}},
    };
    for (const Case& c : cases) {
        const Format& f = c.format;
        SCOPED_TRACE(f.name);
        const std::string file = StorageManager::GetFileName(f.type());
        for (const std::string& content : c.contents) {
            WriteFile(file, content);
            // Without a new game the object made for the previous content would be served from
            // memory and this content would not be read.
            NewGame();
            EXPECT_EQ(f.data()->Coins, 0) << content;
        }
        for (std::size_t i = 0; i < c.contents.size(); ++i) {
            std::string aside = file + ".corrupt";
            // The first file gets the bare suffix and later ones a number: ".corrupt",
            // ".corrupt.1", ".corrupt.2". No earlier copy is overwritten.
            if (i > 0) aside += '.' + std::to_string(i);
            EXPECT_EQ(ReadFile(aside), c.contents[i]) << aside;
        }
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written until a save";
        // The log is not cleared between the loads, so the total has to equal the number of
        // contents: 3 for engine JSON, 2 for binary and 4 for the mapper.
        EXPECT_EQ(LogLines(file + " ("), static_cast<int>(c.contents.size())) << "one line per load";
    }
}

// No format writes an empty save (a cleared one leaves "{}" or no file), so an empty file is
// what a full disk or a kill during the first write leaves: damaged, said once, kept aside.
TEST_F(StorageManagerTest, EmptyFileIsWarnedAboutOnceAndKeptAside) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        // The three formats share one captured log, so it is emptied before the lines of the next
        // are counted.
        Engine::Log::ClearCaptured();
        const std::string file = StorageManager::GetFileName(f.type());
        WriteFile(file, "");
        NewGame();
        Calls().clear();

        EXPECT_EQ(f.data()->Coins, 0);
        EXPECT_EQ(Calls(), (Strings{"new.OnCreateNew", "new.OnReBuild"}));
        EXPECT_TRUE(std::filesystem::exists(file + ".corrupt"));
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written until a save";
        // The file name is part of the fragment, so this counts messages about this one file.
        EXPECT_EQ(LogLines(file + " is empty"), 1);
        EXPECT_TRUE(Engine::Log::Contains(file + " is empty", Engine::LogLevel::Warning));
    }
}

// A file that cannot be read, rather than one that does not parse: reading the process's own
// memory file from its start fails with an input/output error.
TEST_F(StorageManagerTest, AFileThatCannotBeReadStaysAndIsKeptAsideBeforeTheFirstSave) {
    // Skipped where the process memory file is missing or may not be read, since the test depends
    // on the read failing and not on the open.
    if (::access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no process memory file";
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        const std::string file = StorageManager::GetFileName(f.type());
        std::filesystem::create_symlink("/proc/self/mem", file);
        Engine::Log::ClearCaptured();

        const auto object = f.data();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->Coins, 0);
        // A damaged file is moved at load, but one that could not be read may still be good, so
        // the load leaves it alone.
        EXPECT_TRUE(std::filesystem::is_symlink(file)) << "left where it is";
        EXPECT_FALSE(std::filesystem::exists(file + ".corrupt"));
        EXPECT_EQ(LogLines("could not be read"), 1);
        EXPECT_TRUE(Engine::Log::Contains(file, Engine::LogLevel::Error));

        object->Coins = 6;
        // The first save has to move the unread file away, or the new content would take its place
        // and the old data would be lost.
        ASSERT_TRUE(f.save());
        EXPECT_TRUE(std::filesystem::is_symlink(file + ".unread")) << "the unread file is kept";
        // By now the path has the file written by the first save. Setting that aside as well would
        // leave a new copy behind on every save.
        ASSERT_TRUE(f.save());
        EXPECT_FALSE(std::filesystem::exists(file + ".unread.1")) << "kept once, not on every save";
        NewGame();
        EXPECT_EQ(f.data()->Coins, 6);
    }
}

TEST_F(StorageManagerTest, AFolderInTheFilesPlaceGivesANewObjectAndASaveThatSaysWhyItFailed) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        const std::string file = StorageManager::GetFileName(f.type());
        std::filesystem::create_directories(file);
        Engine::Log::ClearCaptured();
        EXPECT_NE(f.data(), nullptr);
        // The load and the save report in different words, so each count below is about its own
        // step.
        EXPECT_EQ(LogLines("not a regular file"), 1);
        EXPECT_FALSE(f.save());
        EXPECT_EQ(LogLines("Saving " + file + " failed"), 1);
        EXPECT_TRUE(std::filesystem::is_directory(file));
    }
}

TEST_F(StorageManagerTest, ADocumentsFolderThatCannotBeMadeIsLoggedAndANewObjectHandedOut) {
    const std::filesystem::path blocked =
        std::filesystem::path(Documents()).parent_path().parent_path() / "blocked";
    // A regular file sits where a folder is needed, so the data path below it cannot be created.
    WriteFile(blocked.string(), "a file where the data folder should be");
    Engine::Paths::SetPersistentDataPath((blocked / "data").string());
    // The game from SetUp began with the old path; a new one starts with the blocked path in
    // place.
    NewGame();
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        Engine::Log::ClearCaptured();
        const std::shared_ptr<Recorded> object = f.data();
        ASSERT_NE(object, nullptr);
        // The message names the type, while the save failure in the test above names the file.
        EXPECT_EQ(LogLines("Loading " + f.type().FullName() + " failed"), 1);
        EXPECT_FALSE(f.save());
        EXPECT_EQ(LogLines("Saving " + f.type().FullName() + " failed"), 1);
    }
}

TEST_F(StorageManagerTest, StaleTemporaryFilesAreRemovedWhenTheStorageStartsAndNeverRead) {
    StorageManager::Data<EngineRecord>()->Coins = 1;
    ASSERT_TRUE(StorageManager::Save<EngineRecord>());
    const std::string file = StorageManager::GetFileName(TypeOf<EngineRecord>());
    // Both namings ever used: the save's own and the six-letter form a cut-off map download left.
    const Strings stale = {file + ".tmp4242_0", file + ".tmp1_17", Documents() + "Other.Type.tmp99_3",
                           Documents() + "MapData_3.json.tmpAb3XyZ"};
    // Each name misses one of the two forms by a little: nothing after ".tmp", a letter in the
    // first number, no second number, five characters, seven characters, and a hyphen among six.
    // They may belong to something else and have to stay.
    const Strings kept = {Documents() + "notes.tmp",        Documents() + "Other.tmpA_1",
                          Documents() + "Other.tmp5_",      Documents() + "Other.tmpAb3Xy",
                          Documents() + "Other.tmpAb3XyZ7", Documents() + "Other.tmpAb-XyZ"};
    for (const std::string& path : stale)
        WriteFile(path, "{\"Coins\":9}");
    for (const std::string& path : kept)
        WriteFile(path, "x");

    // The clean-up has two ways in, an explicit Init and the first request of a game, and both are
    // tried.
    for (bool byInit : {false, true}) {
        SCOPED_TRACE(byInit ? "Init" : "first load");
        NewGame();
        // Written again after NewGame and before the storage is used, because the pass before has
        // removed them.
        for (const std::string& path : stale)
            WriteFile(path, "{\"Coins\":9}");
        if (byInit) StorageManager::Init();
        // The stale files say 9 coins, so a 1 shows that the real file was read.
        EXPECT_EQ(StorageManager::Data<EngineRecord>()->Coins, 1);
        for (const std::string& path : stale)
            EXPECT_FALSE(std::filesystem::exists(path)) << path;
        for (const std::string& path : kept)
            EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
}

TEST_F(StorageManagerTest, FileThatReadsAsNothingStillGivesAnObject) {
    WriteFile(StorageManager::GetFileName(TypeOf<MapperRecord>()), "null");
    // The text parses without an error but yields no object. The caller must get one even so.
    const auto object = StorageManager::Data<MapperRecord>();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Calls(), (Strings{"new.OnCreateNew", "new.OnReBuild"}));
}

TEST_F(StorageManagerTest, FailingConstructorReachesTheCallerAndNothingIsHeld) {
    // Damaged files lead to a new object, but here it is the new object itself that cannot be
    // made, so the exception is passed on.
    EXPECT_THROW(StorageManager::Data<Unbuildable>(), std::runtime_error);
    EXPECT_FALSE(StorageManager::IsHeld(TypeOf<Unbuildable>()));
}

TEST_F(StorageManagerTest, SavingATypeNotHeldIsAMissingKey) {
    // The type was not requested in this game, so there is no object to save. That is a mistake by
    // the caller and is thrown, unlike a failed write, which returns false.
    EXPECT_THROW(StorageManager::Save(TypeOf<EngineRecord>(), false), std::out_of_range);
}

TEST_F(StorageManagerTest, SyncableObjectsAreUpgradedAndStamped) {
    const auto record = StorageManager::Data<SyncRecord>();
    EXPECT_EQ(record->Upgrades, 1);
    EXPECT_EQ(record->TimeStamp, "0");
    ASSERT_TRUE(StorageManager::Save<SyncRecord>());
    // The record is given the same stamp that the storage reports for the save.
    EXPECT_EQ(record->Stamped, *StorageManager::SaveTimeStamp());

    record->Version = 5;
    ASSERT_TRUE(StorageManager::Save<SyncRecord>());
    NewGame();
    const auto loaded = StorageManager::Data<SyncRecord>();
    EXPECT_EQ(loaded->Version, 5) << "inherited fields are stored";
    // Upgrades is not stored, so the loaded object began at 0, and the 1 means that loading calls
    // OnUpgrade once.
    EXPECT_EQ(loaded->Upgrades, 1);
}

TEST_F(StorageManagerTest, ClearAllInvalidatesEveryHeldObjectAndKeepsFiles) {
    StorageManager::Data<EngineRecord>()->Label = "a";
    StorageManager::Data<MapperRecord>()->Label = "b";
    ASSERT_TRUE(StorageManager::SaveAll());
    Calls().clear();
    StorageManager::ClearAll();
    // In the order of loading. Unlike Clear, ClearAll drops the objects from memory and leaves the
    // files alone.
    EXPECT_EQ(Calls(), (Strings{"a.OnInvalidate", "b.OnInvalidate"}));
    EXPECT_FALSE(StorageManager::IsHeld(TypeOf<EngineRecord>()));
    EXPECT_TRUE(StorageManager::HasLocalSave<EngineRecord>());
    // The object was dropped, so the label can come only from the file.
    EXPECT_EQ(StorageManager::Data<MapperRecord>()->Label, "b");
}

TEST_F(StorageManagerTest, PauseSavesEverythingAndResumeDoesNothing) {
    // The methods have to be added before Boot for the start-up of the storage to run in it.
    StorageManager::AddStartupMethods(*host);
    host->Boot();
    StorageManager::Init(); // a second start-up call does not save twice
    CoroutineHandler::Initialize();
    StorageManager::Data<EngineRecord>();
    // Removes the entries for making the record, so that the pause's own can be compared.
    Calls().clear();

    host->SetPaused(true);
    EXPECT_TRUE(StorageManager::HasLocalSave<EngineRecord>());
    // A single entry even though Init was called again after Boot; a second subscription to the
    // pause would save twice.
    EXPECT_EQ(Calls(), Strings{"new.OnSave"});

    // The file is removed so that a save on resume would show by bringing it back.
    std::filesystem::remove(StorageManager::GetFileName(TypeOf<EngineRecord>()));
    host->SetPaused(false);
    EXPECT_FALSE(StorageManager::HasLocalSave<EngineRecord>()) << "a resume writes nothing";

    NewGame();
    CoroutineHandler::OnApplicationPauseEvent().Invoke(true);
    // The list was not cleared, so the 1 is the entry of the first pause. A subscription that
    // outlived its game would add another.
    EXPECT_EQ(Calls().size(), 1u) << "the next game's pause saves nothing of the last";
}

TEST_F(StorageManagerTest, SceneChangeSavesThroughTheStorage) {
    StorageManager::AddStartupMethods(*host);
    host->Boot();
    StorageManager::Data<MapperRecord>()->Coins = 11;
    // With false the scene change leaves the held object unsaved; with true, below, it is written.
    GameManager::BetweenSceneLoad(false);
    EXPECT_FALSE(StorageManager::HasLocalSave<MapperRecord>());
    GameManager::BetweenSceneLoad(true);
    EXPECT_TRUE(StorageManager::HasLocalSave<MapperRecord>());
}

} // namespace
} // namespace StorageTest
