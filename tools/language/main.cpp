#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/serialization/FileHelper.h"
#include "tools/language/LanguageSource.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// quabb_language_table <output file> <source file>...
// Writes the language table as a binary record; any fault in a source fails the build.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: quabb_language_table <output file> <source file>...\n");
        return 2;
    }
    LanguageTool::SourceResult result;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "quabb_language_table: cannot read %s\n", argv[i]);
            return 1;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LanguageTool::ParseSource(text, argv[i], result);
    }
    LanguageTool::CheckRequiredKeys(*result.table, LanguageManager::DefaultLanguage, result.errors);
    for (const std::string& error : result.errors)
        std::fprintf(stderr, "%s\n", error.c_str());
    if (!result.errors.empty()) return 1;
    try {
        const std::filesystem::path folder = std::filesystem::path(argv[1]).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder);
        const std::vector<std::uint8_t> bytes = ByteSerializer::SerializeReturn(*result.table);
        if (!Vexo::Helpers::FileHelper::TryWriteAllBytes(argv[1], bytes)) {
            std::fprintf(stderr, "quabb_language_table: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quabb_language_table: %s\n", error.what());
        return 1;
    }
    return 0;
}
