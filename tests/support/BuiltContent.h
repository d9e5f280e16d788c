#pragma once

#include <filesystem>

namespace TestSupport {

// The content bundle the build made: test binaries live in <build>/tests, the build puts the
// bundle in <build>/StreamingAssets.
inline std::filesystem::path BuiltContent() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "StreamingAssets";
}

} // namespace TestSupport
