/*
 * Keeps one process-wide list of distinct reset functions and runs them in registration order
 * whenever a host ends or ClearAll is called.
 */
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<FrameworkStatics::ResetFunction>& Resets() {
    // Function-local, so static initialisers in other files can register before this file's own
    // have run.
    static std::vector<FrameworkStatics::ResetFunction> resets;
    return resets;
}

// Every host that ends takes the framework's state with it.
const bool g_joinedHostTeardown = (Engine::Host::AddTeardown(&FrameworkStatics::ClearAll), true);

} // namespace

void FrameworkStatics::AddReset(ResetFunction reset) {
    std::vector<ResetFunction>& resets = Resets();
    if (std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
}

void FrameworkStatics::ClearAll() {
    for (ResetFunction reset : Resets()) reset();
}
