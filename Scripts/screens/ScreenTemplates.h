#pragma once

namespace Quabb::UI {

// Registers the builders of every panel template ("GUI/" + panel class name).
void RegisterScreenTemplates();

} // namespace Quabb::UI
