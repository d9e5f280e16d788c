#pragma once

#include "Engine/services/backend/BackendClient.h"
#include "Scripts/services/CallbackList.h"
#include "Scripts/services/ExceptionTools.h"

#include <optional>

namespace Quabb {

// Sets the back-end client up once per run and keeps its cloud handle; failed requests are
// retried once after a second. Main thread only.
class CloudFeatures {
public:
    static constexpr int httpRequestRetryDelay = 1000;

    static const Engine::Backend::Cloud& cloud();
    static CallbackList<const Engine::Backend::Cloud&>& Event_CloudInitialized();
    // Raised instead of the event above when the set-up fails, so nothing waits for a cloud
    // that will not come.
    static CallbackList<const ExceptionError&>& Event_CloudInitializeFailed();

    static void Handling_InitializeCloud();
    static bool IsCloudInitialized(bool verbose);

    static void RetryFailedRequestOnce(Engine::Backend::FailedRequest& request);
    static void LogUnhandledException(const std::exception& exception);

    // The client's settings come from the deployment settings unless a test gives its own.
    static void SetClientSettingsForTests(std::optional<Engine::Backend::ClientSettings> settings);

private:
    static void InitializeCloud_OnSuccess(const Engine::Backend::Cloud& cloud);
    static void InitializeCloud_OnError(const ExceptionError& error);
};

} // namespace Quabb
