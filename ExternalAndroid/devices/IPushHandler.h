/*
 * Sets out what a notification client has to offer and supplies clients that do none of it. Their
 * calls are accepted and dropped without any error, so a caller cannot learn from scheduling that
 * no notification will appear.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A notification scheduled on the device.
struct LocalNotification {
    std::string header;
    std::string body;
    double fireTime = 0.0;
    int badgeCount = 0;
};

class IPushHandler {
public:
    virtual ~IPushHandler() = default;
    virtual const std::vector<std::uint8_t>& Token() const = 0;
    virtual void RegisterForNotifications() = 0;
    virtual void CancelAllLocalNotifications() = 0;
    // The result may be empty, so test it before use; the clients below return nothing for every
    // index.
    virtual std::optional<LocalNotification> GetLocalNotification(int index) = 0;
    virtual void ClearLocalNotifications() = 0;
    virtual void ScheduleLocalNotification(const std::string& header, const std::string& body,
                                           double fireTime, int badgeCount) = 0;
};

// A device without notifications: no token, nothing scheduled. The Android client is the same
// on this platform.
class PushHandlerDummyClient : public IPushHandler {
public:
    // The reference points into the client and is valid only while the client lives. The token
    // stays empty, as nothing fills it.
    const std::vector<std::uint8_t>& Token() const override { return token_; }
    void RegisterForNotifications() override {}
    void CancelAllLocalNotifications() override {}
    std::optional<LocalNotification> GetLocalNotification(int) override { return std::nullopt; }
    void ClearLocalNotifications() override {}
    void ScheduleLocalNotification(const std::string&, const std::string&, double, int) override {}

private:
    std::vector<std::uint8_t> token_;
};

class PushHandlerAndroidClient : public PushHandlerDummyClient {};
