/*
 * Starts the back-end client, keeps the resulting cloud handle and reports the outcome through two
 * callback lists. Handling_InitializeCloud installs the error hook and starts the set-up; success
 * stores the handle, installs the retry hook and then tells the listeners, while failure is logged
 * and passed on as an ExceptionError. The lists do not replay past events, so code that subscribes
 * late should also ask IsCloudInitialized. All methods share one CloudState.
 */
#include "Scripts/services/CloudFeatures.h"

#include "ExternalShared/runtime/FrameworkStatics.h"
#include "Scripts/services/DebugLogs.h"

#include <memory>

namespace Quabb {

namespace {

struct CloudState {
    Engine::Backend::Cloud cloud;
    CallbackList<const Engine::Backend::Cloud&> initialized;
    CallbackList<const ExceptionError&> failed;
    std::optional<Engine::Backend::ClientSettings> testSettings;
    // Records that set-up was begun, not that it succeeded; success shows in cloud.IsSet().
    bool started = false;
};

CloudState& State() { return FrameworkStatics::StateOf<CloudFeatures, CloudState>(); }

const std::string& Tag() {
    static const std::string tag = DebugLogs::Tag("CloudFeatures");
    return tag;
}

} // namespace

const Engine::Backend::Cloud& CloudFeatures::cloud() { return State().cloud; }

CallbackList<const Engine::Backend::Cloud&>& CloudFeatures::Event_CloudInitialized() {
    return State().initialized;
}

CallbackList<const ExceptionError&>& CloudFeatures::Event_CloudInitializeFailed() { return State().failed; }

void CloudFeatures::Handling_InitializeCloud() {
    CloudState& state = State();
    if (state.started) return; // one set-up per run
    // Set before Setup, so a call made from one of its callbacks returns at once.
    state.started = true;
    Engine::Backend::BackendClient::SetUnhandledErrorHook(&CloudFeatures::LogUnhandledException);
    // Settings are read at this moment, so test settings have to be given before the first call.
    const Engine::Backend::ClientSettings settings =
        state.testSettings ? *state.testSettings : Engine::Backend::ClientSettings::FromDeployment();
    Engine::Backend::BackendClient::Setup(
        settings,
        [](const Engine::Backend::Cloud& handle) {
            DebugLogs::LogVerbose(Tag() + "GetCloud success");
            // Stored before the event, so listeners can already use cloud() and
            // IsCloudInitialized.
            State().cloud = handle;
            // Installed before the listeners run, so requests they send are covered by the retry.
            handle.SetFailedRequestHook(&CloudFeatures::RetryFailedRequestOnce);
            InitializeCloud_OnSuccess(handle);
            State().initialized.Invoke(handle);
        },
        [](const Engine::Backend::BackendError& error) {
            InitializeCloud_OnError(ExceptionTools::GetExceptionError(error));
        });
}

void CloudFeatures::InitializeCloud_OnSuccess(const Engine::Backend::Cloud&) {}

void CloudFeatures::InitializeCloud_OnError(const ExceptionError& error) {
    DebugLogs::LogError(Tag() + "An unhandled error occured ›› " + error.ToString());
    State().failed.Invoke(error);
}

// The verbose flag affects only the log line; the answer is the same either way.
bool CloudFeatures::IsCloudInitialized(bool verbose) {
    if (State().cloud.IsSet()) return true;
    if (verbose)
        DebugLogs::LogError(Tag() + "The cloud is not initialized: call CloudFeatures.Handling_InitializeCloud first");
    return false;
}

void CloudFeatures::RetryFailedRequestOnce(Engine::Backend::FailedRequest& request) {
    // The request's user data serves as the retry mark, and only its presence counts. The first
    // failure finds it empty, sets it and retries after 1000 ms; a second failure finds it set and
    // aborts.
    if (!request.UserData()) {
        DebugLogs::LogWarning(Tag() + "HTTP request failed ›› Retry in " + std::to_string(httpRequestRetryDelay) +
                              "ms (" + request.Url() + ")");
        request.UserData() = std::make_shared<int>(1);
        request.RetryIn(httpRequestRetryDelay);
        return;
    }
    DebugLogs::LogError(Tag() + "HTTP request failed ›› Abort (" + request.Url() + ")");
    request.Abort();
}

void CloudFeatures::LogUnhandledException(const std::exception& exception) {
    ExceptionTools::LogCotcException("CloudFeatures", "Unhandled", exception);
}

// Passing nullopt goes back to the deployment settings.
void CloudFeatures::SetClientSettingsForTests(std::optional<Engine::Backend::ClientSettings> settings) {
    State().testSettings = std::move(settings);
}

} // namespace Quabb
