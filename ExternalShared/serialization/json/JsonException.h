#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace WJson {

// The one error type of the JSON library: text that does not read, writer calls out of order,
// values the mapper cannot assign.
class JsonException : public std::runtime_error {
public:
    JsonException();
    explicit JsonException(const std::string& message);
    JsonException(const std::string& message, std::exception_ptr inner);

    // "Invalid token '{0}' in input string": a grammar symbol shows its name, a structural
    // character its code (93 for ']').
    static JsonException InvalidToken(std::int32_t token, std::exception_ptr inner = nullptr);
    // "Invalid character '{0}' in input string" with the character itself (UTF-8).
    static JsonException InvalidCharacter(char32_t character, std::exception_ptr inner = nullptr);

    // The error that caused this one, if any.
    std::exception_ptr Inner() const { return inner_; }

private:
    std::exception_ptr inner_;
};

} // namespace WJson
