#pragma once

#include "ExternalShared/ui/image/RuntimeImage.h"

namespace Vexo::UI {

// A runtime image under the name scenes give their plain pictures; it adds nothing.
class RuntimeRawImage : public RuntimeImage {
public:
    RuntimeRawImage() = default;
    RuntimeRawImage(const RuntimeRawImage&) = default;
};

} // namespace Vexo::UI
