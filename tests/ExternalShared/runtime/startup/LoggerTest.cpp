// The logger facade in a build with its conditions, and the console logger's lines.

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/runtime/startup/ConsoleLogger.h"
#include "ExternalShared/runtime/startup/VexoLogger.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The log is shared by the whole process, so each test starts with capturing switched on and
// leaves the log reset for the next.
class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::CaptureLog(); }
    void TearDown() override { Engine::Log::ResetForTests(); }
};

TEST_F(LoggerTest, MacrosForwardToTheEnginesLogAtTheSameLevel) {
    // Stops here in a build without the logging conditions, where the macros below would expand to
    // nothing.
    ASSERT_EQ(VEXO_LOGGER_ENABLED, 1);
    // Scene objects need a live engine, so the host is created before the context object and
    // outlives its use.
    Engine::Host host;
    Engine::SceneObject* context = Engine::SceneObject::Create("Context");
    VEXO_LOG("plain");
    VEXO_LOG(42, context);
    VEXO_LOG_FORMAT("{0} of {1}", 3, "four");
    VEXO_LOG_FORMAT(context, "{0}", 1.5f);
    VEXO_LOG_WARNING(std::string("careful"));
    // An engine object passed as the message is written as its name, "Context", and is not taken
    // as the context of the line.
    VEXO_LOG_ERROR(*context);
    VEXO_LOG_EXCEPTION(std::runtime_error("broken"), context);

    const auto& lines = Engine::Log::Captured();
    struct Expected {
        Engine::LogLevel level;
        std::string text;
        const Engine::Object* context;
    };
    const Expected expected[] = {
        {Engine::LogLevel::Information, "plain", nullptr},
        {Engine::LogLevel::Information, "42", context},
        {Engine::LogLevel::Information, "3 of four", nullptr},
        {Engine::LogLevel::Information, "1.5", context},
        {Engine::LogLevel::Warning, "careful", nullptr},
        {Engine::LogLevel::Error, "Context", nullptr},
        {Engine::LogLevel::Exception, "broken", context},
    };
    // Must stop on a difference, because the loop uses one index for both lists.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(lines[i].level, expected[i].level);
        // Looks for the text within the message, so a line may carry more than that, while level
        // and context must match exactly.
        EXPECT_NE(lines[i].message.find(expected[i].text), std::string::npos);
        EXPECT_EQ(lines[i].context, expected[i].context);
    }
}

TEST_F(LoggerTest, ConsoleLoggerWritesOneLinePerCall) {
    ConsoleLogger& logger = ConsoleLogger::Instance();
    testing::internal::CaptureStdout();
    logger.Log("hello");
    logger.Log(LogObject(7));
    // An empty message still produces a line with its prefix.
    logger.LogWarning("");
    logger.LogWarning("low");
    logger.LogError("bad");
    logger.LogError(LogObject(true));
    // Writes nothing to standard output, so the expected text has no line for it.
    TarvoLogger::Instance().Log("nothing");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "hello\n7\nWARNING: \nWARNING: low\nERROR: bad\nERROR: True\n");
}

} // namespace
