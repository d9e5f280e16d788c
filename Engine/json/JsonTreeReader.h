#pragma once

#include "Engine/json/EngineJson.h"
#include "Engine/json/JsonLimits.h"

#include <nlohmann/json.hpp>

#include <string_view>

// The one JSON text reader behind the field-name JSON and `JsonValue`: a single pass over the
// text that builds the tree itself, so its cost is linear in the text. Members keep the place of
// their first appearance and the value of their last. It refuses text after the value (a NUL
// included), nesting beyond the depth limit, objects with more members than the member limit and
// documents with more values than the value limit, each with a JsonError.
namespace Engine::JsonTreeReader {

using Tree = nlohmann::ordered_json;

enum class Refusal { Malformed, TooDeep, TooManyMembers, TooManyValues };

class ReadError : public EngineJson::JsonError {
public:
    ReadError(Refusal kind, const std::string& what) : JsonError(what), kind(kind) {}
    Refusal kind;
};

Tree Read(std::string_view text, const JsonLimits& limits = {});

} // namespace Engine::JsonTreeReader
