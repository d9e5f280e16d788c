#pragma once

#include "ExternalShared/services/analytics/IGoogleAnalytics.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The analytics hit builder: each hit is one GET whose query carries the measurement
// protocol's parameters. Online hits go out at once; offline ones are queued in the stored
// holder and sent at the next start with their age. Main thread only.
class GoogleAnalytics {
public:
    static constexpr const char* VersionKey = "v";
    static constexpr const char* Version = "1";
    static constexpr const char* TrackingIDKey = "tid";
    static constexpr const char* AnonymousClientIDKey = "cid";
    static constexpr const char* HitTypeKey = "t";
    static constexpr const char* AppNameKey = "an";
    static constexpr const char* AppVersionKey = "av";
    static constexpr const char* ScreenTrackingKey = "cd";
    static constexpr const char* EventCategoryKey = "ec";
    static constexpr const char* EventActionKey = "ea";
    static constexpr const char* EventLabelKey = "el";
    static constexpr const char* EventValueKey = "ev";
    static constexpr const char* ExceptionDescriptionKey = "exd";
    static constexpr const char* ExceptionFatalKey = "exf";
    static constexpr const char* QueueTimeKey = "qt";
    static constexpr const char* HITTYPE_SCREENVIEW = "screenview";
    static constexpr const char* HITTYPE_EVENT = "event";
    static constexpr const char* HITTYPE_EXCEPTION = "exception";
    static constexpr const char* EventCategoryButton = "Button";
    static constexpr std::size_t URLMaxLength = 2000;
    // The oldest a queued hit may say it is: 28 hours in milliseconds.
    static constexpr std::int64_t MaxQueueTimeMs = 100800000;

    static const std::shared_ptr<IGoogleAnalytics>& Interface();
    static void SetInterface(std::shared_ptr<IGoogleAnalytics> analytics);
    static const std::string& BaseURL();
    static const std::string& BasePostURL();

    // `Global::UserId` when set, else "Guest".
    static std::string UserId();
    // `Global::AppVersionString` when set, else the interface's version.
    static std::string AppVersion();
    // The endpoint followed by "?", and the endpoint alone.
    static std::string AnalyticsURL();
    static std::string AnalyticsPostURL();

    static void LogScreen(std::string_view screenName);
    static void LogEvent(std::string_view category, std::string_view action, std::string_view label = {},
                         std::string_view value = {});
    static void LogButtonPressed(std::string_view action, std::string_view label = {},
                                 std::string_view value = {});
    static void LogException(std::string_view description, bool fatal);
    // Posted online; dropped offline, since the queue holds complete GET addresses.
    static void LogEventPost(std::string_view category, std::string_view action, std::string_view label = {},
                             std::string_view value = {});
    // Sends the queued hits with their age and empties the queue; nothing when offline.
    static void Dispatch();

    static bool ValidURL();
    static bool ValidPostURL();
    static bool URLValidSize(std::string_view url) { return url.size() < URLMaxLength; }
    // A tracking id is letters, digits and dashes only; anything else is no account.
    static bool ValidTrackingID(std::string_view id);
    // The protocol's escaping of one value.
    static std::string Escape(std::string_view text);

private:
    static std::optional<std::string> AccountBase(std::string prefix, const std::string& version);
    static std::string EventQuery(std::string_view category, std::string_view action, std::string_view label,
                                  std::string_view value);
    static void SendOrQueue(std::string url);
};
