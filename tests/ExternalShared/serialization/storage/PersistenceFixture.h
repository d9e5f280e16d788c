#pragma once

#include "Engine/core/Log.h"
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
#include <string>
#include <unistd.h>
#include <vector>

// A fresh persistent data folder per test, a captured quiet log, and every registry and cache
// the persistence code fills put back afterwards.
class PersistenceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::ResetForTests();
        Engine::Log::SetStandardOutput(false);
        Engine::Log::SetCapture(true);
        folder_ = std::filesystem::temp_directory_path() /
                  ("persistence-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Engine::Paths::SetPersistentDataPath(folder_.string());
    }

    void TearDown() override {
        Vexo::Helpers::FileHelper::ResetForTests();
        Engine::Resources::ResetForTests();
        ByteSerializer::ResetForTests();
        WJson::JsonMapper::ResetForTests();
        Engine::Reflect::Registry::ResetForTests();
        Vexo::Helpers::PathHelper::ResetForTests();
        Engine::Paths::ResetForTests();
        Engine::Log::ResetForTests();
        std::filesystem::remove_all(folder_);
    }

    static std::string Documents() { return Vexo::Helpers::PathHelper::Documents(); }
    static std::string ReadFile(const std::string& path) { return TestFiles::Read(path); }
    static void WriteFile(const std::string& path, const std::string& content) {
        TestFiles::Write(path, content);
    }
    static void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        TestFiles::Write(path, bytes);
    }

private:
    std::filesystem::path folder_;
};
