#pragma once

#include "Engine/services/backend/BackendClient.h"

// Checks of the back-end handles that a device build leaves out: they do nothing.
class CotcAssertHelper {
public:
    static void AssertCloud(const Engine::Backend::Cloud&) {}
    static void AssertGamer(const Engine::Backend::Gamer&) {}
};
