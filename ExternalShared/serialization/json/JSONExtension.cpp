/*
 * Loads a whole file as raw bytes, without newline translation, and hands the text on for JSON
 * mapping.
 */
#include "ExternalShared/serialization/json/JSONExtension.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Vexo::Extensions {

std::string JSONExtension::ReadFileText(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw std::runtime_error("Could not read file '" + fileName + "'.");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("Could not read file '" + fileName + "'.");
    // The length test comes first, so an empty or very short file passes through unchanged.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}

} // namespace Vexo::Extensions
