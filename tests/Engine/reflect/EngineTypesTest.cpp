/*
 * Checks what RegisterEngineModule puts into the registry: seven math value types in a fixed
 * order, then the two component bases. The fixture registers the module anew for each test, and
 * the tests look entries up by module, by name and by C++ type, expecting the same TypeInfo object
 * each way. The last test goes through the entries to change and read real values.
 */
#include "Engine/reflect/EngineTypes.h"
#include "Engine/core/Color32.h"
#include "Engine/core/Rect.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/reflect/ModuleBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine::Reflect;

namespace {

class EngineTypesTest : public ::testing::Test {
protected:
    // The registry is shared by the whole program and refuses a module name it already holds, so
    // it is emptied before registering.
    void SetUp() override {
        Registry::ResetForTests();
        RegisterEngineModule();
    }
    void TearDown() override { Registry::ResetForTests(); }
};

std::vector<std::string> MemberNames(const TypeInfo& info) {
    std::vector<std::string> names;
    for (const MemberInfo& m : info.members)
        names.push_back(m.name);
    return names;
}

TEST_F(EngineTypesTest, MathValuesAreValueRecordsWithTheirFieldsInOrder) {
    const Module* module = Registry::FindModule(kEngineModuleName);
    ASSERT_NE(module, nullptr);
    ASSERT_FALSE(module->failed);
    struct Case {
        const char* full_name;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"Engine.Vector2", {"x", "y"}},
        {"Engine.Vector3", {"x", "y", "z"}},
        {"Engine.Vector4", {"x", "y", "z", "w"}},
        {"Engine.Quaternion", {"x", "y", "z", "w"}},
        {"Engine.Rect", {"x", "y", "width", "height"}},
        {"Engine.Color", {"r", "g", "b", "a"}},
        {"Engine.Color32", {"r", "g", "b", "a"}},
    };
    // Guards the indexing below; more types are allowed because the component bases come after
    // these.
    ASSERT_GE(module->types.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].full_name);
        const TypeInfo* info = Registry::FindByName(cases[i].full_name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(module->types[i], info);
        EXPECT_EQ(info->kind, Kind::Struct);
        EXPECT_TRUE(info->is_value_type);
        EXPECT_EQ(MemberNames(*info), cases[i].fields);
    }
    // Color and Color32 have the same field names, so the member type tells them apart.
    EXPECT_EQ(TypeOf<Engine::Color32>().members[0].type, &TypeOf<std::uint8_t>());
}

TEST_F(EngineTypesTest, ComponentBasesFollowTheValues) {
    const Module* module = Registry::FindModule(kEngineModuleName);
    ASSERT_NE(module, nullptr);
    // Seven math values at 0 to 6 plus two bases give nine, which puts the bases at 7 and 8.
    ASSERT_EQ(module->types.size(), 9u);
    const TypeInfo& component = TypeOf<Engine::Component>();
    const TypeInfo& behaviour = TypeOf<Engine::Behaviour>();
    EXPECT_EQ(module->types[7], &component);
    EXPECT_EQ(module->types[8], &behaviour);
    EXPECT_EQ(component.FullName(), "Engine.Component");
    EXPECT_EQ(component.kind, Kind::Class);
    EXPECT_EQ(component.create, nullptr); // attached by scene objects, never made alone
    EXPECT_TRUE(behaviour.IsSubclassOf(component));
    EXPECT_EQ(Registry::FindByName("Engine.Behaviour"), &behaviour);
}

TEST_F(EngineTypesTest, FieldsReachTheValue) {
    Engine::Rect rect{1.0f, 2.0f, 3.0f, 4.0f};
    const float height = 8.5f;
    // Write and Read take untyped pointers, so the value must have the field's own type, here
    // float.
    TypeOf<Engine::Rect>().FindMember("height")->Write(&rect, &height);
    EXPECT_EQ(rect.height, 8.5f);
    Engine::Vector3 v{1.0f, 2.0f, 3.0f};
    float z = 0.0f;
    TypeOf<Engine::Vector3>().FindMember("z")->Read(&v, &z);
    EXPECT_EQ(z, 3.0f);
}

} // namespace
