#pragma once

#include "ExternalShared/runtime/RuntimeTestSupport.h"

namespace RuntimeTests {

using RuntimeTest = FreshRuntimeTest;

} // namespace RuntimeTests
