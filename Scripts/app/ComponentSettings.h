#pragma once

#include "ExternalShared/services/ComponentSettings.h"

namespace Quabb {

// The build's constant settings are the framework's, which the rate prompt reads too.
using ComponentSettings = Vexo::ComponentSettings;

} // namespace Quabb
