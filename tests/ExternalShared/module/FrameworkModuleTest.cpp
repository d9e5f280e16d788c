/*
 * Checks that the framework module registers second, after the engine's, that its types can then
 * be found by name, and that the resolver counts it among the core modules.
 */
#include "ExternalShared/FrameworkModule.h"

#include "Engine/reflect/EngineTypes.h"
#include "Engine/reflect/Registry.h"
#include "ExternalShared/runtime/AssemblyTypeResolver.h"

#include <gtest/gtest.h>

namespace {

class FrameworkModuleTest : public ::testing::Test {
protected:
    // The registry is emptied on both sides of the test, so the count of two below holds whatever
    // ran before.
    void SetUp() override { Engine::Reflect::Registry::ResetForTests(); }
    void TearDown() override { Engine::Reflect::Registry::ResetForTests(); }
};

TEST_F(FrameworkModuleTest, RegistersAfterTheEngineAndCountsAsCore) {
    Engine::Reflect::RegisterEngineModule();
    Vexo::RegisterFrameworkModule();
    const auto& modules = Engine::Reflect::Registry::Modules();
    // An assertion, since the next line indexes the second module.
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[1]->name, Vexo::kFrameworkModuleName);
    EXPECT_NE(Engine::Reflect::Registry::FindByName("SyncableObject"), nullptr);
    bool core = false;
    for (const auto* m : AssemblyTypeResolver::CoreAssemblies())
        if (m->name == Vexo::kFrameworkModuleName) core = true;
    EXPECT_TRUE(core);
}

} // namespace
