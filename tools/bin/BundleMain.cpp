// quabb_bundle <description> <content folder> <output file>: builds the content bundle.
#include "Engine/core/NumberParse.h"
#include "ExternalShared/serialization/FileHelper.h"
#include "tools/bundle/BundleBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Exits with 2 for wrong usage, 1 when reading, building or writing fails, and 0 once the bundle
// is in place.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: quabb_bundle <description> <content folder> <output file>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "quabb_bundle: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    Tools::BundleDescription description;
    std::string error;
    if (!description.Parse(text.str(), error)) {
        std::fprintf(stderr, "quabb_bundle: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    Tools::BundleBuilder builder(description);
    // The usual variable for reproducible builds: it fixes the creation time stamped on every
    // entry. A value that does not parse leaves the builder's own time unchanged.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        std::uint64_t seconds = 0;
        if (Engine::TryParseUInt64(epoch, seconds)) builder.timeCreated = seconds;
    }
    const std::vector<std::uint8_t> bytes = builder.Build(Tools::BundleBuilder::Collect(argv[2]), error);
    // An empty result is how Build reports failure, with the reason in error. Leaving here means
    // that an earlier bundle at the output path is not touched.
    if (bytes.empty()) {
        std::fprintf(stderr, "quabb_bundle: %s\n", error.c_str());
        return 1;
    }
    // Through a temporary file and a rename: the game never finds half a bundle.
    if (!Vexo::Helpers::FileHelper::TryWriteAllBytes(argv[3], bytes)) {
        std::fprintf(stderr, "quabb_bundle: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
