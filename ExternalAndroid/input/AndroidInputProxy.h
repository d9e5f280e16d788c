#pragma once

// The back-button plugin.
class AndroidInputProxy {
public:
    // Start-up entry after the first scene: an object "AndroidInputChecker", kept across
    // scene loads, carrying the checker.
    static void InitializePlugin();
};
