#pragma once

namespace Vexo::Helpers {

// True in development builds, where the pools check that nothing is released twice.
// Decided in one source so every user of the pool templates agrees.
bool PoolDevelopmentChecks();

// The error of such a check.
[[noreturn]] void ThrowReleasedTwice();

} // namespace Vexo::Helpers
