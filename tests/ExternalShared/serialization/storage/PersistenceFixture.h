#pragma once

#include "support/CapturedLog.h"
#include "support/TempFolder.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/platform/Paths.h"
#include "Engine/reflect/Registry.h"
#include "Engine/resources/Resources.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/serialization/FileHelper.h"
#include "ExternalShared/serialization/PathHelper.h"
#include "ExternalShared/serialization/json/JsonMapper.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

// A fresh persistent data folder per test, a captured quiet log, and every registry and cache
// the persistence code fills put back afterwards.
class PersistenceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::CaptureLog();
        folder_.emplace("persistence-test");
        Engine::Paths::SetPersistentDataPath(folder_->Path());
    }

    void TearDown() override {
        host.reset();
        Engine::Resources::ResetForTests();
        ByteSerializer::ResetForTests();
        WJson::JsonMapper::ResetForTests();
        Engine::Reflect::Registry::ResetForTests();
        Engine::Paths::ResetForTests();
        Engine::Log::ResetForTests();
        folder_.reset();
    }

    // Starts a game on this folder, ending the running one first: the next game holds nothing
    // of the last and reads the files again.
    void NewGame() {
        host.reset();
        host = std::make_unique<Engine::Host>();
    }
    std::unique_ptr<Engine::Host> host; // none until NewGame

    static std::string Documents() { return Vexo::Helpers::PathHelper::Documents(); }
    static std::string ReadFile(const std::string& path) { return TestFiles::Read(path); }
    static void WriteFile(const std::string& path, const std::string& content) {
        TestFiles::Write(path, content);
    }
    static void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        TestFiles::Write(path, bytes);
    }

private:
    std::optional<TestSupport::TempFolder> folder_;
};
