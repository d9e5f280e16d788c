#pragma once

#include <string>
#include <string_view>

namespace TestSupport {

// Where a test writes a picture for a person to look at: the build tree's test-output folder
// (made on first use), never the system's temporary folder, which the suite leaves as it found it.
std::string OutputPath(std::string_view fileName);

} // namespace TestSupport
