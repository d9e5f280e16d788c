/*
 * Empty bodies: start, quit and pause end here without any effect.
 */
#include "ExternalShared/runtime/startup/ApplicationStateHandler.h"

void ApplicationStateHandler::OnStart() {}
void ApplicationStateHandler::OnApplicationQuit() {}
void ApplicationStateHandler::OnApplicationPause(bool paused) { (void)paused; }
