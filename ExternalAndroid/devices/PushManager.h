#pragma once

#include "ExternalAndroid/devices/IPushHandler.h"
#include "ExternalShared/runtime/routines/Event.h"

#include <memory>
#include <string>

// Push and local notifications through the platform's client. Nothing in the game calls them.
class PushManager {
public:
    // Start-up entry after the first scene; there is nothing to start.
    static void Init() {}
    static IPushHandler& Factory();
    static void Initialize();
    static void ScheduleLocalNotification(const std::string& header, const std::string& body, double fireTime,
                                          int badgeCount);
    // Clears the delivered ones, then cancels the scheduled ones.
    static void ClearLocalNotifications();
    static Vexo::Event<>& OnRegisterNotifications();
};
