/*
 * Application start, quit and pause handlers that do nothing when called.
 */
#include "ExternalShared/services/ApplicationStateHandler.h"

void ApplicationStateHandler::OnStart() {}
void ApplicationStateHandler::OnApplicationQuit() {}
void ApplicationStateHandler::OnApplicationPause(bool paused) { (void)paused; }
