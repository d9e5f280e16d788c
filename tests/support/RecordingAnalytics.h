#pragma once

// An analytics platform for tests: fixed account values, a switchable connection, its own
// queue, and every hit it is asked to send kept in order.

#include "ExternalShared/services/analytics/AnalyticsHolder.h"
#include "ExternalShared/services/analytics/IGoogleAnalytics.h"

#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// An analytics platform that keeps what it is asked to send.
class RecordingAnalytics : public IGoogleAnalytics {
public:
    static constexpr const char* kEndpoint = "https://collect.example/collect";

    std::string trackingId = "UA-1-2";
    std::string appName = "Quabb";
    std::string appVersion = "1.0";
    bool online = true;
    AnalyticsHolder holder;
    std::vector<std::string> sent;
    std::vector<std::pair<std::string, std::string>> posted;

    std::string TrackingID() override { return trackingId; }
    std::string AppName() override { return appName; }
    std::string AppVersion() override { return appVersion; }
    bool IsInternetAvailable() override { return online; }
    AnalyticsHolder& Holder() override { return holder; }
    std::string Endpoint() override { return kEndpoint; }
    void Send(const std::string& url) override { sent.push_back(url); }
    void Send(const std::string& url, const std::vector<std::uint8_t>& content) override {
        posted.emplace_back(url, std::string(content.begin(), content.end()));
    }
};

} // namespace TestSupport
