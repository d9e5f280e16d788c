#pragma once

#include <string>
#include <string_view>

namespace Vexo {

// The GUID of a bundle asset: a stable hash of its source path, so a picture keeps its GUID
// from build to build and data that refers to it never goes stale. The tools that build the
// bundle and the data assets both take GUIDs from here.
struct BundleGuid {
    // 32 lowercase hex digits of a 128-bit hash of the path, with '\' read as '/'.
    static std::string FromSourcePath(std::string_view sourcePath);
};

} // namespace Vexo
