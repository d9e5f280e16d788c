#pragma once

#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/services/analytics/IGoogleAnalytics.h"

#include <cstdint>
#include <string>
#include <string_view>

// The analytics account of this build. The tracking id and the collection endpoint are
// deployment values ("analytics.trackingId", "analytics.endpoint").
struct GoogleAnalyticsProxySettings {
    static constexpr std::string_view AppName = "Quabb";
    static constexpr std::string_view AppVersion = "1.0";
    static constexpr bool Enabled = true;
    static constexpr bool AllowedInEditor = false;
    static std::string TrackingID();
    // The configured endpoint when it is usable: HTTPS anywhere, plain HTTP only to this
    // machine. Otherwise (none set, or another form) the local sink "local:/collect", whose hits
    // are written one a line to the file LocalSinkFile in the persistent data folder.
    static std::string Endpoint();
    static constexpr std::string_view LocalEndpoint = "local:/collect";
    static constexpr std::string_view LocalSinkFile = "AnalyticsHits.txt";
    // The sink starts again once it holds this much.
    static constexpr std::uintmax_t LocalSinkMaxBytes = 1u << 20;
};

// The game's analytics platform: account values from the settings, the connection from the
// web layer, the queue from StorageManager, and the transport: the web layer for a real
// endpoint, the local sink file otherwise.
class GoogleAnalyticsProxy : public IGoogleAnalytics {
public:
    static constexpr std::string_view CallbackObjectName = "GoogleAnalyticsProxy";

    // Start-up entry before the first scene: the version the hits carry.
    static void BeforeSceneLoad();
    // Start-up entry after the first scene: the session object, the interface, the queued hits
    // and the session's start.
    static void InitializePlugin();
    static void InitializeCallbackObject();
    static void StartPlugin();

    static void LogScreen(std::string_view name);
    static void LogButtonPressed(std::string_view action, std::string_view label = {},
                                 std::string_view value = {});
    static void LogEvent(std::string_view category, std::string_view action, std::string_view label = {},
                         std::string_view value = {});
    static void LogEventPost(std::string_view category, std::string_view action, std::string_view label = {},
                             std::string_view value = {});
    static void LogException(std::string_view description, bool fatal);

    std::string TrackingID() override;
    std::string AppName() override;
    std::string AppVersion() override;
    bool IsInternetAvailable() override;
    AnalyticsHolder& Holder() override;
    std::string Endpoint() override;
    void Send(const std::string& url) override;
    void Send(const std::string& url, const std::vector<std::uint8_t>& content) override;
};

// On the session object: the session's end when the application is sent away or quits.
class GoogleAnalyticsBehaviour : public BaseBehaviour {
protected:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};
