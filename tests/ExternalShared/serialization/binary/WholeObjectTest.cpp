// Loading, saving, cloning and the registry: the entry points other subsystems call.
#include "BinaryTestSupport.h"
#include "TestRecords.h"
#include "support/TempFolder.h"

#include "Engine/reflect/ModuleBuilder.h"
#include "Engine/reflect/Registry.h"
#include "ExternalShared/serialization/FileHelper.h"
#include "ExternalShared/serialization/records/FrameworkRecordPairs.h"
#include "ExternalShared/services/WebSocketEntry.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <unistd.h>

using namespace BinaryTest;
using S = ByteSerializer;
using Engine::Reflect::TypeOf;

namespace {

// Adds nothing to EditorFileReference and differs from it only in run-time type. The tests use it
// to show that a lookup by typeid does not fall back to a registered base class.
struct DerivedReference : EditorFileReference {};

struct TryLoadCase {
    const char* name;
    const char* bytes;
    bool loaded;
    // Checks the loaded reference when `loaded`.
    std::function<void(const EditorFileReference&)> check;
};

// A key is the field number times 8 plus a wire type: 20 is field 4 as a varint, 0A is field 1
// with a length before its bytes. So 20 85 fails because 85 has its continuation bit set and
// nothing follows, and the length FE FF .. 01 decodes to -2. In the overlong varint, the fifth
// byte 10 lands on bit 32, outside a 32-bit value.
const TryLoadCase kTryLoadCases[] = {
    {"no bytes", "", false, nullptr},
    {"one byte", "20", false, nullptr},
    {"key 0 ends the record before any object", "00 00", false, nullptr},
    {"cut varint", "20 85", false, nullptr},
    {"cut string", "0A 05 61 62", false, nullptr},
    {"negative string length", "0A FE FF FF FF FF FF FF FF FF 01", false, nullptr},
    {"one field", "20 05", true, [](const EditorFileReference& r) { EXPECT_EQ(r.LocalIdentifier, 5); }},
    {"unknown fields of every wire type between known ones",
     "0A 01 6E 28 96 01 31 01 02 03 04 05 06 07 08 3A 02 AA BB 45 01 02 03 04 20 05", true,
     [](const EditorFileReference& r) {
         // Fields 5 to 8 sit between the two known ones: varint 150, eight fixed bytes, two
         // counted bytes and four fixed bytes. Each must be skipped by exactly its own size, or
         // the key 20 of field 4 would be looked for in the wrong place.
         EXPECT_EQ(r.Name, std::optional<std::string>("n"));
         EXPECT_EQ(r.LocalIdentifier, 5);
     }},
    {"duplicate fields: the last wins", "20 05 0A 01 61 20 07 0A 01 62", true,
     [](const EditorFileReference& r) {
         EXPECT_EQ(r.LocalIdentifier, 7);
         EXPECT_EQ(r.Name, std::optional<std::string>("b"));
     }},
    {"a negative field number ends the record", "20 05 F8 FF FF FF FF FF FF FF FF 01 20 07", true,
     [](const EditorFileReference& r) { EXPECT_EQ(r.LocalIdentifier, 5); }},
    {"an unknown field cut short", "20 05 3A 09 AA", false, nullptr},
    {"an overlong varint", "20 80 80 80 80 10", false, nullptr},
};

class TryLoadTest : public BinaryFormatTest, public ::testing::WithParamInterface<TryLoadCase> {};

// The result starts as a non-null sentinel so that both outcomes show in the pointer: a failed
// load must leave it alone, and a successful one must put a new object in its place instead of
// filling the sentinel.
TEST_P(TryLoadTest, LoadsOrLeavesTheResultUntouched) {
    const TryLoadCase& c = GetParam();
    const Bytes bytes = Hex(c.bytes);
    auto sentinel = std::make_shared<EditorFileReference>();
    std::shared_ptr<void> result = sentinel;
    const bool loaded = S().TryLoad(TypeOf<EditorFileReference>(), result, S::Data(bytes));
    EXPECT_EQ(loaded, c.loaded);
    if (!c.loaded) {
        EXPECT_EQ(result, sentinel);
        // The failing cases have an empty `check`, and calling an empty std::function throws
        // std::bad_function_call.
        return;
    }
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result, sentinel);
    c.check(*std::static_pointer_cast<EditorFileReference>(result));
}

INSTANTIATE_TEST_SUITE_P(Bytes, TryLoadTest, ::testing::ValuesIn(kTryLoadCases), CaseName());

using WholeObjectTest = BinaryFormatTest;

TEST_F(WholeObjectTest, TryLoadFailsForEveryCaseThatYieldsNoObject) {
    RegisterTestRecords();
    std::shared_ptr<void> result;
    const Bytes empty;
    // An all-default record is zero bytes.
    EXPECT_TRUE(S::SerializeReturn(EditorFileReference()).empty());
    EXPECT_FALSE(S().TryLoad(TypeOf<EditorFileReference>(), result, S::Data(empty)));
    // A value type has no object to read into.
    const Bytes vector = S::SerializeReturn(Engine::Vector3(1, 2, 3));
    EXPECT_FALSE(S().TryLoad(TypeOf<Engine::Vector3>(), result, S::Data(vector)));
    EXPECT_FALSE(S().TryLoad(TypeOf<Engine::Vector3>(), result, S::Data(Hex("00 00"))));
    // A float cut short inside a record.
    const Bytes cutFloat = Hex("1D 00 00");
    // Key 1D is field 3 with four fixed bytes, but only two follow. TryLoad turns that into false,
    // while the static Deserialize below lets the end-of-data exception out to its caller.
    EXPECT_FALSE(S().TryLoad(TypeOf<TestSprite>(), result, S::Data(cutFloat)));
    EXPECT_THROW(S::Deserialize<Engine::Vector3>(cutFloat, std::make_shared<Engine::Vector3>()),
                 ByteSerializerEndOfDataException);
    // Types the format does not know: neither the subclass of a registered type nor a stranger.
    EXPECT_FALSE(S().TryLoad(TypeOf<DerivedReference>(), result, S::Data(Hex("20 05"))));
    EXPECT_FALSE(S().TryLoad(TypeOf<std::string>(), result, S::Data(Hex("20 05"))));
    EXPECT_EQ(result, nullptr);
}

// Keys are found by exact typeid: a registered type has a key of 0 or more, an unknown one gets
// -1. An unknown type also writes zero bytes, although the derived object holds a LocalIdentifier
// of 5 that the base type would write as 20 05.
TEST_F(WholeObjectTest, ExactTypesOnlyInTheRegistry) {
    EXPECT_GE(S::GetKey(typeid(EditorFileReference)), 0);
    EXPECT_EQ(S::GetKey(typeid(DerivedReference)), -1);
    EXPECT_FALSE(S::CanSerialize(typeid(DerivedReference)));
    EXPECT_TRUE(S().IsSerializable(TypeOf<Engine::Matrix4x4>()));
    DerivedReference derived;
    derived.LocalIdentifier = 5;
    EXPECT_TRUE(S::SerializeReturn(derived).empty());
    // An unknown type reads as the value given, without touching the data.
    auto given = std::make_shared<DerivedReference>();
    EXPECT_EQ(S::Deserialize<DerivedReference>(Hex("20 05"), given), given);
    EXPECT_EQ(given->LocalIdentifier, 0);
}

// The bytes carry only field 3, so x and y must survive from the starting value: (1, 2, 3) becomes
// (1, 2, 4). Reading a value type without a starting value is an error, not a zero vector.
TEST_F(WholeObjectTest, ValueTypesReadIntoTheValueGiven) {
    const Bytes bytes = Hex("1D 00 00 80 40"); // z = 4
    auto start = std::make_shared<Engine::Vector3>(1, 2, 3);
    const auto read = S().DeserializeObject<Engine::Vector3>(bytes, start);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, Engine::Vector3(1, 2, 4));
    EXPECT_THROW(S().DeserializeObject<Engine::Vector3>(bytes), Vexo::NullReferenceError);
}

TEST_F(WholeObjectTest, DeepCloneBuildsANewEqualObject) {
    RegisterTestRecords();
    TestSprite sprite;
    sprite.Name = "hero";
    sprite.Position = {1, 2, 3};
    sprite.Frames = std::make_shared<std::vector<int>>(std::vector<int>{4, -5});
    sprite.Children = std::make_shared<std::vector<std::shared_ptr<TestSprite>>>();
    sprite.Children->push_back(nullptr);
    const auto clone = S::DeepClone(sprite);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Name, sprite.Name);
    EXPECT_EQ(clone->Position, sprite.Position);
    EXPECT_EQ(*clone->Frames, *sprite.Frames);
    EXPECT_NE(clone->Frames, sprite.Frames);
    // A null element comes back as a new default object.
    ASSERT_EQ(clone->Children->size(), 1u);
    ASSERT_NE(clone->Children->at(0), nullptr);
    EXPECT_EQ(clone->Children->at(0)->Name, std::nullopt);
}

class SaveTest : public BinaryFormatTest {
protected:
    void SetUp() override {
        BinaryFormatTest::SetUp();
        folder = scratch.emplace("binary-save").Path();
        file = (folder / "Record").string();
    }
    void TearDown() override {
        scratch.reset();
        BinaryFormatTest::TearDown();
    }
    // Reads in binary mode so that no byte is translated. A file that cannot be opened gives an
    // empty result and no error, which is why tests for a missing file ask the file system
    // instead.
    Bytes FileBytes() const {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    std::optional<TestSupport::TempFolder> scratch;
    std::filesystem::path folder;
    std::string file;
};

TEST_F(SaveTest, SavedFileLoadsBack) {
    auto reference = std::make_shared<EditorFileReference>();
    reference->GUID = "abc";
    reference->LocalIdentifier = 9;
    ASSERT_TRUE(S().Save(TypeOf<EditorFileReference>(), reference, file));
    // 1A is field 3 with a length, 03 counts the bytes of "abc", 20 is field 4 as a varint and 09
    // is its value. Members left at their defaults take no bytes.
    EXPECT_EQ(ToHex(FileBytes()), "1A 03 61 62 63 20 09");
    std::shared_ptr<void> result;
    ASSERT_TRUE(S().TryLoad(TypeOf<EditorFileReference>(), result, file));
    EXPECT_EQ(*std::static_pointer_cast<EditorFileReference>(result), *reference);
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

// With no object, or no writer for its type, Save must report false without touching the target. A
// version that opened the file first would already have emptied it.
TEST_F(SaveTest, NothingToWriteKeepsTheOldFile) {
    auto reference = std::make_shared<EditorFileReference>();
    reference->LocalIdentifier = 1;
    ASSERT_TRUE(S().Save(TypeOf<EditorFileReference>(), reference, file));
    const Bytes before = FileBytes();
    EXPECT_FALSE(S().Save(TypeOf<EditorFileReference>(), nullptr, file));
    EXPECT_FALSE(S().Save(TypeOf<DerivedReference>(), std::make_shared<DerivedReference>(), file));
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(SaveTest, AnInterruptedWriteKeepsTheOldFile) {
    auto reference = std::make_shared<EditorFileReference>();
    reference->LocalIdentifier = 1;
    ASSERT_TRUE(S().Save(TypeOf<EditorFileReference>(), reference, file));
    const Bytes before = FileBytes();
    // The hook throws from inside Save, at the step before the old file is replaced. Save must
    // turn that into false, and the file must still hold the identifier 1, not 2.
    Vexo::Helpers::FileHelper::SetBeforeReplaceHookForTests(
        [](const std::string&) { throw std::runtime_error("power cut"); });
    reference->LocalIdentifier = 2;
    EXPECT_FALSE(S().Save(TypeOf<EditorFileReference>(), reference, file));
    // The hook is set through a static function and would stay in force for later tests. The check
    // above is an EXPECT, which carries on after a failure, so this line is still reached.
    Vexo::Helpers::FileHelper::SetBeforeReplaceHookForTests(nullptr);
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(SaveTest, FailuresAreFalseNotErrors) {
    auto reference = std::make_shared<EditorFileReference>();
    reference->LocalIdentifier = 1;
    const std::string missingFolder = (folder / "missing" / "Record").string();
    EXPECT_FALSE(S().Save(TypeOf<EditorFileReference>(), reference, missingFolder));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    std::shared_ptr<void> result;
    EXPECT_FALSE(S().TryLoad(TypeOf<EditorFileReference>(), result, missingFolder));
    // A missing file gives nullopt, while an empty one gives an engaged, empty Bytes, as the
    // raw-bytes test expects.
    EXPECT_EQ(S().LoadFile(TypeOf<EditorFileReference>(), missingFolder), std::nullopt);
    // A folder where the file should be.
    EXPECT_FALSE(S().TryLoad(TypeOf<EditorFileReference>(), result, folder.string()));
    // An included subtype the base does not know fails inside the writer.
    RegisterTestRecords();
    EXPECT_FALSE(S().Save(TypeOf<TestBase>(), std::make_shared<TestOther>(), file));
    EXPECT_FALSE(std::filesystem::exists(file));
}

// This Save takes bytes instead of an object. Empty data counts as content here and leaves a
// zero-length file, whereas a null object is refused and the old file stays.
TEST_F(SaveTest, RawBytesAreWrittenAsGiven) {
    const Bytes bytes = Hex("20 05");
    ASSERT_TRUE(S().Save(TypeOf<EditorFileReference>(), S::Data(bytes), file));
    EXPECT_EQ(S().LoadFile(TypeOf<EditorFileReference>(), file), bytes);
    ASSERT_TRUE(S().Save(TypeOf<EditorFileReference>(), S::Data(), file));
    EXPECT_EQ(S().LoadFile(TypeOf<EditorFileReference>(), file), Bytes());
}

// Polymorphic records that the type registry knows are written by their own run-time type.
class RunTimeTypeTest : public SaveTest {
protected:
    // Two tables are filled here: the type registry, which learns that TestSub derives from
    // TestBase, and the serializer's pairs. The test starts from the state in which TestSub is in
    // the first but not in the second.
    void SetUp() override {
        SaveTest::SetUp();
        Engine::Reflect::Registry::ResetForTests();
        Engine::Reflect::Registry::RegisterModule("BinaryRunTimeTypes",
                                                  [](Engine::Reflect::ModuleBuilder& m) {
                                                      m.Class<TestBase>("TestBase");
                                                      m.Class<TestSub>("TestSub").Base<TestBase>();
                                                  });
        RegisterTestRecords(); // TestBase's pair; TestSub has none of its own yet
    }
    void TearDown() override {
        Engine::Reflect::Registry::ResetForTests();
        SaveTest::TearDown();
    }
};

TEST_F(RunTimeTypeTest, WholeObjectWritesGoByTheObjectsOwnType) {
    auto sub = std::make_shared<TestSub>();
    sub->Id = 3;
    sub->Label = "x";
    // The cast to TestBase comes before the type is erased, because a void pointer must hold the
    // address that TypeOf<TestBase> will be applied to.
    const std::shared_ptr<void> asBase = std::static_pointer_cast<TestBase>(sub);
    // Its own type has no writer: nothing is written, not the base's fields.
    EXPECT_FALSE(S().Save(TypeOf<TestBase>(), asBase, file));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(S().SerializeObject(TypeOf<TestBase>(), asBase).empty());
    EXPECT_EQ(S::DeepClone<TestBase>(*sub), nullptr);

    S::RegisterPair<TestSub, TestSubExtension>();
    ASSERT_TRUE(S().Save(TypeOf<TestBase>(), asBase, file));
    // Field 1 with the single byte "x", which is all that TestSub's pair writes. The Id of 3 is
    // absent, so the base's pair is not run in addition.
    EXPECT_EQ(ToHex(FileBytes()), "0A 01 78");
    const auto clone = std::static_pointer_cast<TestSub>(S().DeepClone(TypeOf<TestBase>(), asBase));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, sub);
    EXPECT_EQ(clone->Label, "x");

    const std::shared_ptr<TestBase> typed = S::DeepClone<TestBase>(*sub);
    ASSERT_NE(std::dynamic_pointer_cast<TestSub>(typed), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<TestSub>(typed)->Label, "x");

    auto base = std::make_shared<TestBase>();
    base->Id = 4;
    ASSERT_TRUE(S().Save(TypeOf<TestBase>(), base, file));
    EXPECT_EQ(ToHex(FileBytes()), "08 04");
}

// ---- module registrations ----

struct ModuleARecord {};
struct ModuleBRecord {};
std::vector<std::string> moduleCalls;

// A registration function as a module would supply it. Its writer and reader are placeholders,
// since the tests look only at when it runs and which key the type gets.
void ModuleA() {
    moduleCalls.push_back("A");
    S::RegisterSerializer(
        typeid(ModuleARecord), [](const void*) {}, [](std::shared_ptr<void> v, S::Data) { return v; });
}
void ModuleB() {
    moduleCalls.push_back("B");
    S::RegisterSerializer(
        typeid(ModuleBRecord), [](const void*) {}, [](std::shared_ptr<void> v, S::Data) { return v; });
}

TEST_F(WholeObjectTest, ModulesRegisterInOrderAfterTheBuiltIns) {
    moduleCalls.clear();
    S::AddModuleRegistration(&ModuleA);
    S::AddModuleRegistration(&ModuleB);
    EXPECT_TRUE(moduleCalls.empty()); // nothing runs before the first use
    // The first key lookup builds the registry: the built-ins, then the queued modules in the
    // order they were added. That is why the log fills between the two checks and why later
    // registrations have higher keys.
    const int builtIn = S::GetKey(typeid(WebSocketEntry));
    EXPECT_EQ(moduleCalls, (std::vector<std::string>{"A", "B"}));
    EXPECT_GT(S::GetKey(typeid(ModuleARecord)), builtIn);
    EXPECT_GT(S::GetKey(typeid(ModuleBRecord)), S::GetKey(typeid(ModuleARecord)));
    // Built-in value types come before the framework's records.
    EXPECT_LT(S::GetKey(typeid(Engine::Bounds)), S::GetKey(typeid(Engine::Vector3)));
}

TEST_F(WholeObjectTest, AModuleAddedLaterRunsAtOnceAndOnlyOnce) {
    moduleCalls.clear();
    S::EnsureRegistry();
    // The registry is already built, so there is no first use left to wait for and the function
    // runs inside this call. The lookups that follow must not run it again.
    S::AddModuleRegistration(&ModuleA);
    EXPECT_EQ(moduleCalls, std::vector<std::string>{"A"});
    EXPECT_GE(S::GetKey(typeid(ModuleARecord)), 0);
    EXPECT_EQ(moduleCalls, std::vector<std::string>{"A"});
    S::ResetForTests();
    // The reset forgets the module function as well as its record. Otherwise the rebuild set off
    // by this lookup would run ModuleA again and find a key.
    EXPECT_EQ(S::GetKey(typeid(ModuleARecord)), -1);
}

} // namespace
