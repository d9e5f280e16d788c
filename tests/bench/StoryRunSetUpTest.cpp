// The frame benchmarks' set-up runs among benchmarks that registered their own types once, in
// any order: it keeps those types, and runs again after itself.

#include "Engine/reflect/ModuleBuilder.h"
#include "Engine/reflect/Registry.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "bench/StoryRun.h"
#include "support/CapturedLog.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using Engine::Reflect::Registry;

// Checks that building a Bench::StoryRun keeps types registered before it and can be repeated in
// one process. A probe module with one struct goes into an emptied registry, then each of two
// rounds builds a story and looks up both the scripts module and the probe.
struct ProbeRecord {
    int Value = 0;
};

TEST(StoryRunSetUpTest, KeepsTypesOthersRegisteredAndRunsAgain) {
    TestSupport::CapturedLog log;
    TestSupport::TempFolder folder("story-run-set-up");
    Registry::ResetForTests();
    Registry::RegisterModule("SetUpProbe", [](Engine::Reflect::ModuleBuilder& m) {
        m.Struct<ProbeRecord>("ProbeRecord", "SetUpProbe").Field("Value", &ProbeRecord::Value);
    });
    // The registry is not reset between rounds, so the second one meets what the first registered.
    for (int run = 0; run < 2; ++run) {
        Engine::Paths::SetPersistentDataPath(folder.Path());
        Bench::StoryRun story(folder / "no content", 2);
        EXPECT_TRUE(story.loaded) << "run " << run;
        EXPECT_FALSE(story.picturesLoaded) << "run " << run;
        EXPECT_NE(Registry::FindModule(Quabb::kScriptsModuleName), nullptr) << "run " << run;
        const Engine::Reflect::Module* probe = Registry::FindModule("SetUpProbe");
        ASSERT_NE(probe, nullptr) << "run " << run;
        // Exactly one type shows that the probe was neither emptied nor registered twice.
        EXPECT_EQ(probe->types.size(), 1u) << "run " << run;
    }
    Registry::ResetForTests();
}

} // namespace
