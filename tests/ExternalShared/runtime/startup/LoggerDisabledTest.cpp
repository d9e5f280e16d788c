// A source compiled without any of the logger's conditions: its calls vanish, arguments and
// all. The conditions are undefined before the first inclusion of the logger header.
#undef DEVELOPMENT_BUILD
#undef LOG_ENABLED
#undef TARVO_EDITOR
#include "ExternalShared/runtime/startup/VexoLogger.h"
#include "support/CapturedLog.h"

#include "Engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

int evaluations = 0;
int Evaluate() { return ++evaluations; }

TEST(LoggerDisabledTest, CallsLeaveNoTraceAndDoNotEvaluateTheirArguments) {
    TestSupport::CaptureLog();
    ASSERT_EQ(VEXO_LOGGER_ENABLED, 0);

    VEXO_LOG(Evaluate());
    VEXO_LOG(std::to_string(Evaluate()), nullptr);
    VEXO_LOG_FORMAT("{0}", Evaluate());
    VEXO_LOG_WARNING(Evaluate());
    VEXO_LOG_ERROR(std::to_string(Evaluate()));
    VEXO_LOG_EXCEPTION(std::runtime_error(std::to_string(Evaluate())));

    EXPECT_EQ(evaluations, 0);
    EXPECT_TRUE(Engine::Log::Captured().empty());
    Engine::Log::ResetForTests();
}

} // namespace
