#pragma once

namespace Quabb::UI {

// Registers the finger hint's and the highlight offer's templates.
void RegisterHintTemplates();

} // namespace Quabb::UI
