#pragma once

#include "Engine/objects/Component.h"

// Marks a panel that wants the blurred backdrop behind it while it is shown.
class RequestBlur : public Engine::Component {
public:
    RequestBlur() = default;
    RequestBlur(const RequestBlur&) = default;
};

// Kept for the templates; it does nothing.
class CameraFade : public Engine::Component {
public:
    CameraFade() = default;
    CameraFade(const CameraFade&) = default;
};
