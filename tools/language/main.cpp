/*
 * Build step that turns the text language sources into one binary table. Control runs in a single
 * pass: collect and sort the source paths, parse each into a shared result, check the default
 * language, then serialise and write. Faults gather in the result and are printed together before
 * any output is touched. Exit code 2 means wrong arguments, 1 a failure and 0 a written table.
 */
#include "ExternalShared/FrameworkModule.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/serialization/FileHelper.h"
#include "tools/language/LanguageSource.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

// quabb_language_table <assets folder> <generated resource root>
// Reads every "<assets>/Languages/*.txt" in name order and writes the language table as a
// binary record to "<root>/Generated/LanguageManager_bs.bytes"; any fault in a source fails
// the build.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quabb_language_table <assets folder> <generated resource root>\n");
        return 2;
    }
    Vexo::RegisterFrameworkFolders();
    std::vector<fs::path> sources;
    std::error_code error;
    // With the error code passed, a missing folder yields an empty loop instead of an exception,
    // and the test below reports it.
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(argv[1]) / "Languages", error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") sources.push_back(entry.path());
    }
    if (error || sources.empty()) {
        std::fprintf(stderr, "quabb_language_table: no language sources in %s/Languages\n", argv[1]);
        return 1;
    }
    // Directory order is unspecified, so sorting keeps row order and messages the same from build
    // to build.
    std::sort(sources.begin(), sources.end());

    LanguageTool::SourceResult result;
    for (const fs::path& source : sources) {
        std::ifstream in(source, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that could not be opened has its fail bit set without the end-of-file bit.
        if (!in && !in.eof()) {
            std::fprintf(stderr, "quabb_language_table: cannot read %s\n", source.c_str());
            return 1;
        }
        LanguageTool::ParseSource(text, source.filename().string(), result);
    }
    // Runs once after the last source, because the table fills up file by file.
    LanguageTool::CheckRequiredKeys(*result.table, LanguageManager::DefaultLanguage, result.errors);
    for (const std::string& message : result.errors)
        std::fprintf(stderr, "%s\n", message.c_str());
    if (!result.errors.empty()) return 1;

    const fs::path output = fs::path(argv[2]) / "Generated" / "LanguageManager_bs.bytes";
    try {
        fs::create_directories(output.parent_path());
        const std::vector<std::uint8_t> bytes = ByteSerializer::SerializeReturn(*result.table);
        if (!Vexo::Helpers::FileHelper::TryWriteAllBytes(output.string(), bytes)) {
            std::fprintf(stderr, "quabb_language_table: cannot write %s\n", output.c_str());
            return 1;
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "quabb_language_table: %s\n", failure.what());
        return 1;
    }
    return 0;
}
