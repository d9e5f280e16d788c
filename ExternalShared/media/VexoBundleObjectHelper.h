#pragma once

#include "ExternalShared/media/VexoBundleObject.h"

namespace Vexo {

struct VexoBundleObjectHelper {
    // True when the reference exists and its bundle's manifest has its entry (an unknown
    // reference logs the lookup's error).
    static bool IsValid(const VexoBundleObject* reference) { return reference != nullptr && reference->Manifest(); }
};

} // namespace Vexo
