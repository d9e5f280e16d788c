#pragma once

#include "ExternalShared/localisation/LanguageManager.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The compact text form of the language table, from which the build makes the binary asset.
//
//   # comment
//   language English 10          starts the rows of a language (name, system-language number)
//   play = Play                  a key and its text; "\n" in a text is a line break
//   rate [iphone ipad] = ...     a variant for the named build targets
//
// A key's first line is the text every target without a variant of its own gets; its
// variants follow in file order. Blank lines and lines starting with "#" are skipped.
namespace LanguageTool {

struct SourceResult {
    std::shared_ptr<LanguageManager> table = std::make_shared<LanguageManager>();
    // "<file>:<line>: <what is wrong>", one per fault; the table is only usable without any.
    std::vector<std::string> errors;
};

// Adds the rows of one source text to `result`.
void ParseSource(std::string_view text, std::string_view fileName, SourceResult& result);

// The keys the game's code and data name; the default language must have each of them.
std::span<const std::string_view> RequiredKeys();

// One error per required key that `language` lacks.
void CheckRequiredKeys(const LanguageManager& table, std::string_view language,
                       std::vector<std::string>& errors);

} // namespace LanguageTool
