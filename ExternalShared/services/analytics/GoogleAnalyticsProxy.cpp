/*
 * Connects the hit builder to the engine: it supplies the account values, endpoint, connection
 * state, stored queue and transport. InitializePlugin creates an object that outlives scene loads
 * and reports pauses and quitting, then installs the proxy as the interface. From there a Log call
 * passes through GoogleAnalytics and comes back to Send, which writes to a local file or goes out
 * over the network, depending on the address.
 */
#include "ExternalShared/services/analytics/GoogleAnalyticsProxy.h"

#include "Engine/core/Log.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/platform/DeploymentSettings.h"
#include "Engine/platform/Paths.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/runtime/startup/Global.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "ExternalShared/services/ComponentSettings.h"
#include "ExternalShared/services/analytics/AnalyticsHolder.h"
#include "ExternalShared/services/analytics/GoogleAnalytics.h"
#include "ExternalShared/services/network/NetworkController.h"
#include "ExternalShared/services/rate/RateHelper.h"

#include <filesystem>
#include <fstream>

namespace {

// Each prefix ends in a colon or slash, so a name that merely continues, such as localhostx, does
// not match. An address with neither after the host is refused as well.
bool LoopbackHttp(std::string_view address) {
    for (std::string_view host :
         {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"})
        if (address.starts_with(host)) return true;
    return false;
}

// Gives RateHelper a plain two-argument function; label and value take their empty defaults.
void SendRateAnswer(const std::string& category, const std::string& action) {
    GoogleAnalytics::LogEvent(category, action);
}

} // namespace

std::string GoogleAnalyticsProxySettings::TrackingID() {
    return Engine::DeploymentSettings::Get("analytics.trackingId");
}

// Read from the settings on each call. An empty setting falls back to the local endpoint silently,
// any other unaccepted one with a warning. The comparison is case-sensitive, so the scheme must be
// in lower case.
std::string GoogleAnalyticsProxySettings::Endpoint() {
    const std::string configured = Engine::DeploymentSettings::Get("analytics.endpoint");
    if (configured.starts_with("https://") || LoopbackHttp(configured)) return configured;
    if (!configured.empty())
        Engine::Log::Warning(
            "Analytics: the endpoint must be HTTPS (plain HTTP only to this machine); hits stay local");
    return std::string(LocalEndpoint);
}

// Sets the version that GoogleAnalytics::AppVersion prefers, so GET hits carry the "-a" suffix
// while posted bodies keep the proxy's own version.
void GoogleAnalyticsProxy::BeforeSceneLoad() {
    Global::AppVersionString(std::string(Vexo::ComponentSettings::AppVersion) + "-a");
}

void GoogleAnalyticsProxy::InitializePlugin() {
    InitializeCallbackObject();
    StartPlugin();
}

void GoogleAnalyticsProxy::InitializeCallbackObject() {
    Engine::SceneObject* object = Engine::SceneObject::Create(std::string(CallbackObjectName));
    // Without this the object would go with its scene, and the pause and quit events would no
    // longer be logged.
    Engine::Scenes::KeepAcrossLoads(*object);
    object->AddComponent<GoogleAnalyticsBehaviour>();
}

// The interface comes first, because Dispatch and LogEvent do nothing without one. Dispatch runs
// before the start event so that hits from earlier sessions go out ahead of it.
void GoogleAnalyticsProxy::StartPlugin() {
    GoogleAnalytics::SetInterface(std::make_shared<GoogleAnalyticsProxy>());
    RateHelper::AnalyticsSender() = &SendRateAnswer;
    GoogleAnalytics::Dispatch();
    GoogleAnalytics::LogEvent("Session", "Start");
}

void GoogleAnalyticsProxy::LogScreen(std::string_view name) { GoogleAnalytics::LogScreen(name); }
void GoogleAnalyticsProxy::LogButtonPressed(std::string_view action, std::string_view label,
                                            std::string_view value) {
    GoogleAnalytics::LogButtonPressed(action, label, value);
}
void GoogleAnalyticsProxy::LogEvent(std::string_view category, std::string_view action,
                                    std::string_view label, std::string_view value) {
    GoogleAnalytics::LogEvent(category, action, label, value);
}
void GoogleAnalyticsProxy::LogEventPost(std::string_view category, std::string_view action,
                                        std::string_view label, std::string_view value) {
    GoogleAnalytics::LogEventPost(category, action, label, value);
}
void GoogleAnalyticsProxy::LogException(std::string_view description, bool fatal) {
    GoogleAnalytics::LogException(description, fatal);
}

std::string GoogleAnalyticsProxy::TrackingID() { return GoogleAnalyticsProxySettings::TrackingID(); }
std::string GoogleAnalyticsProxy::AppName() { return std::string(GoogleAnalyticsProxySettings::AppName); }
std::string GoogleAnalyticsProxy::AppVersion() {
    return std::string(GoogleAnalyticsProxySettings::AppVersion);
}
bool GoogleAnalyticsProxy::IsInternetAvailable() { return NetworkController::IsInternetAvailable(); }
// The queue is the stored object itself, handed out by reference, so adding and clearing act
// directly on it.
AnalyticsHolder& GoogleAnalyticsProxy::Holder() { return *StorageManager::Data<AnalyticsHolder>(); }
std::string GoogleAnalyticsProxy::Endpoint() { return GoogleAnalyticsProxySettings::Endpoint(); }

void GoogleAnalyticsProxy::Send(const std::string& url) {
    if (url.starts_with(GoogleAnalyticsProxySettings::LocalEndpoint)) {
        const std::string path = Engine::Paths::PersistentDataPath() + "/" +
                                 std::string(GoogleAnalyticsProxySettings::LocalSinkFile);
        // A sink that nobody empties starts again rather than fill the disk.
        std::error_code error;
        // For a missing file file_size sets the error and returns the largest value, which would
        // look full; the error test below therefore chooses append, which creates the file. The
        // size is checked before writing, so the last hit may pass the limit.
        const bool full =
            std::filesystem::file_size(path, error) >= GoogleAnalyticsProxySettings::LocalSinkMaxBytes;
        std::ofstream sink(path, !error && full ? std::ios::trunc : std::ios::app);
        sink << url << '\n';
        return;
    }
    NetworkController::GET(url, nullptr);
}

void GoogleAnalyticsProxy::Send(const std::string& url, const std::vector<std::uint8_t>& content) {
    if (url.starts_with(GoogleAnalyticsProxySettings::LocalEndpoint)) {
        // Joins address and body into the form of a GET hit, so the sink holds one line per hit of
        // either kind. The address still begins with the local endpoint, so the other overload
        // writes it to the file.
        Send(url + "?" + std::string(content.begin(), content.end()));
        return;
    }
    NetworkController::POST(url, content, nullptr);
}

// Only going into the background is logged; a resume sends nothing.
void GoogleAnalyticsBehaviour::OnApplicationPause(bool paused) {
    if (paused) GoogleAnalytics::LogEvent("Session", "Stop");
}

void GoogleAnalyticsBehaviour::OnApplicationQuit() { GoogleAnalytics::LogEvent("Session", "Stop"); }
