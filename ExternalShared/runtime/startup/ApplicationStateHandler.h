#pragma once

// The platform services' hooks for the application's start, quit and pause, called by the
// start-up scene's ApplicationStateManager beside it. Nothing needs them yet, so they do
// nothing.
class ApplicationStateHandler {
public:
    static void OnStart();
    static void OnApplicationQuit();
    static void OnApplicationPause(bool paused);
};
