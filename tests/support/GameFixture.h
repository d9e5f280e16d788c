#pragma once

#include "support/CapturedLog.h"
#include "support/ProcessState.h"
#include "support/TempFolder.h"

// The game's own state on a fresh engine host: a temporary persistent data folder, a quiet
// captured log, the launcher's type modules, and what stays process-wide reset before and
// after the test. The engine's world, the framework's state and the game's own state end with
// each host.

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/platform/DeploymentSettings.h"
#include "Engine/platform/Paths.h"
#include "Engine/platform/Preferences.h"
#include "Engine/reflect/Registry.h"
#include "Engine/resources/Resources.h"
#include "Engine/services/backend/BackendClient.h"
#include "ExternalShared/runtime/AssemblyTypeResolver.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/serialization/PathHelper.h"
#include "ExternalShared/serialization/json/JsonMapper.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "Scripts/app/AdManager.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/GameState.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/scoring/ActionbarLayout.h"
#include "Scripts/scoring/PhaseController.h"
#include "Scripts/scoring/QuabbAssistController.h"
#include "Scripts/scoring/ScoreController.h"
#include "Scripts/services/CloudFeatures.h"
#include "Scripts/services/DebugLogs.h"
#include "Scripts/services/LoginFeatures.h"
#include "app/GameApp.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace GameTests {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetProcessState();
        TestSupport::CaptureLog();
        folder_.emplace("game-test");
        Engine::Paths::SetPersistentDataPath(folder_->Path());
        if (!contentFolder.empty()) Engine::Paths::SetStreamingAssetsPath(contentFolder);
        Quabb::RegisterModules();
        host = std::make_unique<Engine::Host>();
    }

    void TearDown() override {
        host.reset();
        TestSupport::ResetProcessState();
        folder_.reset();
    }

    static std::string Documents() { return Vexo::Helpers::PathHelper::Documents(); }
    static std::string ReadFile(const std::string& path) { return TestFiles::Read(path); }
    static void WriteFile(const std::string& path, const std::string& content) {
        TestFiles::Write(path, content);
    }
    std::filesystem::path Folder() const { return folder_->Path(); }
    // The next game on a new host: the game's own state starts again, the folder stays.
    void NextGame() {
        host.reset();
        host = std::make_unique<Engine::Host>();
    }

    std::unique_ptr<Engine::Host> host;
    // Where the game's content is read from, when a test sets it before `SetUp`.
    std::string contentFolder;

private:

    std::optional<TestSupport::TempFolder> folder_;
};

} // namespace GameTests
