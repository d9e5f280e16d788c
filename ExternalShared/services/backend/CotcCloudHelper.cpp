/*
 * Sets up the back-end client once and gives its outcome to every caller of Intialize. Early
 * callers wait in a queue; the client's answer moves the phase to Ready or Failed and empties that
 * queue, and later callers are answered from the phase alone. Everything is kept in one
 * HelperState, which the callbacks fetch again through State() when the answer arrives.
 */
#include "ExternalShared/services/backend/CotcCloudHelper.h"

#include "ExternalShared/runtime/FrameworkStatics.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// No path in Intialize leads back from Ready or Failed, so a failed set-up is not tried again.
enum class Phase { Idle, Running, Ready, Failed };

struct HelperState {
    Phase phase = Phase::Idle;
    Engine::Backend::Cloud cloud;
    Vexo::Event<const Engine::Backend::Cloud&> initialized;
    std::vector<std::pair<CotcCloudHelper::Success, CotcCloudHelper::Failure>> waiting;
    std::optional<Engine::Backend::ClientSettings> testSettings;
};

HelperState& State() { return FrameworkStatics::StateOf<CotcCloudHelper, HelperState>(); }

} // namespace

void CotcCloudHelper::Intialize(Success onSuccess, Failure onFail) {
    HelperState& state = State();
    switch (state.phase) {
    case Phase::Ready:
        if (onSuccess) onSuccess(state.cloud);
        return;
    case Phase::Failed:
        if (onFail) onFail();
        return;
    case Phase::Running:
        state.waiting.emplace_back(std::move(onSuccess), std::move(onFail));
        return;
    case Phase::Idle:
        break;
    }
    state.phase = Phase::Running;
    // Queued before Setup is called, so an answer given during that call still finds this caller.
    state.waiting.emplace_back(std::move(onSuccess), std::move(onFail));
    const Engine::Backend::ClientSettings settings =
        state.testSettings ? *state.testSettings : Engine::Backend::ClientSettings::FromDeployment();
    Engine::Backend::BackendClient::Setup(
        settings,
        [](const Engine::Backend::Cloud& handle) {
            HelperState& s = State();
            s.phase = Phase::Ready;
            s.cloud = handle;
            // The hook goes in before any caller is told, so requests made from the success
            // callbacks are already covered by it.
            handle.SetFailedRequestHook(&CotcCloudHelper::RetryFailedRequestOnce);
            // The list is emptied before the loop and the phase is already Ready, so a callback
            // that calls Intialize again is answered directly and does not change the list being
            // walked.
            for (auto& [success, failure] : std::exchange(s.waiting, {}))
                if (success) success(handle);
            s.initialized.Invoke(handle);
        },
        [](const Engine::Backend::BackendError&) {
            HelperState& s = State();
            s.phase = Phase::Failed;
            for (auto& [success, failure] : std::exchange(s.waiting, {}))
                if (failure) failure();
        });
}

const Engine::Backend::Cloud& CotcCloudHelper::cloud() { return State().cloud; }

bool CotcCloudHelper::IsInitialized() { return State().cloud.IsSet(); }

Vexo::Event<const Engine::Backend::Cloud&>& CotcCloudHelper::Event_CloudInitialized() {
    return State().initialized;
}

void CotcCloudHelper::RetryFailedRequestOnce(Engine::Backend::FailedRequest& request) {
    // UserData is empty at the first failure; the mark set below sends a second failure into this
    // branch. Only its presence counts, not the value 1.
    if (request.UserData()) {
        request.Abort();
        return;
    }
    request.UserData() = std::make_shared<int>(1);
    request.RetryIn(httpRequestRetryDelay);
}

void CotcCloudHelper::SetClientSettingsForTests(std::optional<Engine::Backend::ClientSettings> settings) {
    State().testSettings = std::move(settings);
}
