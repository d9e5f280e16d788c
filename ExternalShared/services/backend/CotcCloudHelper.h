#pragma once

#include "Engine/services/backend/BackendClient.h"
#include "ExternalShared/runtime/routines/Event.h"

#include <functional>
#include <optional>

// The framework's own set-up of the back-end client, once per run, without log lines: the
// cloud handle is kept, failed requests are retried once after httpRequestRetryDelay and then
// aborted, and Event_CloudInitialized is raised when the cloud is ready. Main thread only.
class CotcCloudHelper {
public:
    static constexpr int httpRequestRetryDelay = 1000;

    using Success = std::function<void(const Engine::Backend::Cloud&)>;
    using Failure = std::function<void()>;

    // The first call starts the set-up. A call while it runs is answered with it; a call after
    // it is answered at once with the kept cloud, or with a failure when the set-up failed.
    static void Intialize(Success onSuccess, Failure onFail);
    static const Engine::Backend::Cloud& cloud();
    static bool IsInitialized();
    static Vexo::Event<const Engine::Backend::Cloud&>& Event_CloudInitialized();

    static void RetryFailedRequestOnce(Engine::Backend::FailedRequest& request);

    // The client's settings come from the deployment settings unless a test gives its own.
    static void SetClientSettingsForTests(std::optional<Engine::Backend::ClientSettings> settings);
};
