/*
 * Builds the messages of the JSON library's exception, turning a parser token or an offending
 * character into readable text. Both factory functions compose the message and pass on the causing
 * exception, which the constructor stores beside the runtime_error text.
 */
#include "ExternalShared/serialization/json/JsonException.h"

#include "Engine/core/Utf.h"
#include "ExternalShared/serialization/json/JsonTokens.h"

namespace WJson {

namespace {

// Indexed by distance from ParserToken::None, so the order must follow the token values: None
// itself is entry 0 and None + 2 is "True".
const char* const kTokenNames[] = {"None",      "Number",   "True",  "False",      "Null",
                                   "CharSeq",   "Char",     "Text",  "Object",     "ObjectPrime",
                                   "Pair",      "PairRest", "Array", "ArrayPrime", "Value",
                                   "ValueRest", "String",   "End",   "Epsilon"};

} // namespace

// Returns nullptr for a token outside the table, on either side; InvalidToken then prints the
// number instead.
const char* ParserTokenName(std::int32_t token) {
    const std::int32_t index = token - ParserToken::None;
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(kTokenNames))) return nullptr;
    return kTokenNames[index];
}

JsonException::JsonException() : std::runtime_error("Exception of type 'WJson.JsonException' was thrown.") {}

JsonException::JsonException(const std::string& message) : std::runtime_error(message) {}

JsonException::JsonException(const std::string& message, std::exception_ptr inner)
    : std::runtime_error(message), inner_(std::move(inner)) {}

JsonException JsonException::InvalidToken(std::int32_t token, std::exception_ptr inner) {
    const char* name = ParserTokenName(token);
    const std::string shown = name != nullptr ? std::string(name) : std::to_string(token);
    return JsonException("Invalid token '" + shown + "' in input string", std::move(inner));
}

JsonException JsonException::InvalidCharacter(char32_t character, std::exception_ptr inner) {
    std::string shown;
    // The code point is encoded as UTF-8 because the message is a byte string; U+00E9, for
    // example, adds two bytes.
    Engine::Utf::AppendUtf8(shown, character);
    return JsonException("Invalid character '" + shown + "' in input string", std::move(inner));
}

} // namespace WJson
