// The built-in places: a record's key follows its place among the built-ins, whenever the
// folder that owns it joins, and the modules' records always come after every built-in.
#include "BinaryTestSupport.h"

#include "ExternalShared/FrameworkModule.h"
#include "ExternalShared/localisation/LanguageRecordPairs.h"
#include "ExternalShared/serialization/records/ByteSerializerBuiltIns.h"
#include "ExternalShared/services/rate/RateHelper.h"

#include <memory>

using S = ByteSerializer;
using ByteSerializerBuiltIns::Place;

namespace {

struct LateBuiltInRecord {};
struct ModuleRecord {};

int moduleRuns = 0;

void RegisterNothingRecord(std::type_index type) {
    S::RegisterSerializer(
        type, [](const void*) {}, [](std::shared_ptr<void> value, S::Data) { return value; });
}
void RegisterLateBuiltIn() { RegisterNothingRecord(typeid(LateBuiltInRecord)); }
void RegisterModule() {
    ++moduleRuns;
    RegisterNothingRecord(typeid(ModuleRecord));
}

class BuiltInPlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        S::ResetForTests();
        moduleRuns = 0;
    }
    void TearDown() override { S::ResetForTests(); }
};

TEST_F(BuiltInPlacesTest, ARecordJoiningAfterTheRegistryIsBuiltTakesItsPlaceBeforeTheModules) {
    S::AddModuleRegistration(&RegisterModule);
    const int stored = S::GetKey(typeid(RateHelper));
    ASSERT_GE(stored, 0);
    ASSERT_EQ(S::GetKey(typeid(ModuleRecord)), stored + 1);

    // The last place, so the keys the other record tests pin stay; the places are the
    // program's make-up, so this record stays a built-in for the rest of the process.
    ByteSerializerBuiltIns::Add(Place::StoredRecords, &RegisterLateBuiltIn);
    EXPECT_EQ(S::GetKey(typeid(RateHelper)), stored);
    EXPECT_EQ(S::GetKey(typeid(LateBuiltInRecord)), stored + 1);
    EXPECT_EQ(S::GetKey(typeid(ModuleRecord)), stored + 2);
    EXPECT_EQ(moduleRuns, 2); // the registry was built again, the module with it
}

TEST_F(BuiltInPlacesTest, ARegistrationAddedAgainIsKeptOnceAndLeavesTheRegistryAsBuilt) {
    S::AddModuleRegistration(&RegisterModule);
    S::EnsureRegistry();
    const int count = S::TypeMap.Length;
    const int language = S::GetKey(typeid(LanguageEntry));

    ByteSerializerBuiltIns::Add(Place::Localisation, &RegisterLanguageRecordPairs);
    Vexo::RegisterFrameworkFolders();
    ByteSerializerBuiltIns::Add(Place::Vector2, &RegisterLanguageRecordPairs);
    ByteSerializerBuiltIns::Add(Place::Bounds, nullptr);

    EXPECT_EQ(S::GetKey(typeid(LanguageEntry)), language);
    EXPECT_EQ(S::TypeMap.Length, count);
    EXPECT_EQ(moduleRuns, 1);
}

} // namespace
