/*
 * Forwards notification calls to one shared client, whose methods are empty, so they have no
 * effect. The registration event is likewise a single object made on first use, and Initialize
 * does not raise it.
 */
#include "ExternalAndroid/devices/PushManager.h"

IPushHandler& PushManager::Factory() {
    static PushHandlerAndroidClient client;
    return client;
}

void PushManager::Initialize() { Factory().RegisterForNotifications(); }

void PushManager::ScheduleLocalNotification(const std::string& header, const std::string& body,
                                            double fireTime, int badgeCount) {
    Factory().ScheduleLocalNotification(header, body, fireTime, badgeCount);
}

void PushManager::ClearLocalNotifications() {
    Factory().ClearLocalNotifications();
    Factory().CancelAllLocalNotifications();
}

Vexo::Event<>& PushManager::OnRegisterNotifications() {
    static Vexo::Event<> event;
    return event;
}
