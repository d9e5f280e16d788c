#pragma once

#include <cstdint>
#include <string>
#include <vector>

class AnalyticsHolder;

// What the hit builder needs of its platform: the account values, whether the device is
// online, the offline queue and the transport.
class IGoogleAnalytics {
public:
    virtual ~IGoogleAnalytics() = default;
    virtual std::string TrackingID() = 0;
    virtual std::string AppName() = 0;
    virtual std::string AppVersion() = 0;
    virtual bool IsInternetAvailable() = 0;
    virtual AnalyticsHolder& Holder() = 0;
    // The collection endpoint, an address whose path is "/collect".
    virtual std::string Endpoint() = 0;
    virtual void Send(const std::string& url) = 0;
    virtual void Send(const std::string& url, const std::vector<std::uint8_t>& content) = 0;
};
