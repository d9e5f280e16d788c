/*
 * Joins a file name to the build's output folder; failure to make that folder is not reported
 * here.
 */
#include "support/TestOutput.h"

#include <filesystem>

namespace TestSupport {

std::string OutputPath(std::string_view fileName) {
    const std::filesystem::path folder(QUABB_TEST_OUTPUT_DIR);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return (folder / fileName).string();
}

} // namespace TestSupport
