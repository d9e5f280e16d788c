/*
 * Defines the two start-up wait flags and the hook that clears them.
 */
#include "Scripts/services/LogoWaitFlags.h"

#include "ExternalShared/runtime/FrameworkStatics.h"

namespace Quabb {

bool LogoWaitFlags::isWaitingForLogin = false;
bool LogoWaitFlags::isWaitingForMapDownload = false;

// The comma expression registers the reset during static initialization, then yields true.
const bool LogoWaitFlags::restoresWithEachHost =
    (FrameworkStatics::AddReset(&LogoWaitFlags::RestoreStartValues), true);

void LogoWaitFlags::RestoreStartValues() { isWaitingForLogin = isWaitingForMapDownload = false; }

} // namespace Quabb
