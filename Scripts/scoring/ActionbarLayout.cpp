/*
 * Keeps the action bar's shared layout flag and registers, during static initialization, the
 * function that sets it back.
 */
#include "Scripts/scoring/ActionbarLayout.h"

#include "ExternalShared/runtime/FrameworkStatics.h"

namespace Quabb {

bool ActionbarLayout::HideUnused = false;

const bool ActionbarLayout::restoresWithEachHost =
    (FrameworkStatics::AddReset(&ActionbarLayout::RestoreStartValues), true);

void ActionbarLayout::RestoreStartValues() { HideUnused = false; }

} // namespace Quabb
