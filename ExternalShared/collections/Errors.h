#pragma once

#include <stdexcept>
#include <string>

// The error kinds the framework's collections raise. They derive from the standard
// exceptions so callers that only know those still catch them.
namespace Vexo {

// Use of an absent array, list or object.
class NullReferenceError : public std::logic_error {
public:
    NullReferenceError() : std::logic_error("A required object is missing.") {}
    explicit NullReferenceError(const std::string& message) : std::logic_error(message) {}
};

// An index outside an array's bounds.
class IndexOutOfRangeError : public std::out_of_range {
public:
    IndexOutOfRangeError() : std::out_of_range("The index is outside the array.") {}
    explicit IndexOutOfRangeError(const std::string& message) : std::out_of_range(message) {}
};

// A bad argument; ParameterName() names it when the thrower knows which one.
class ArgumentError : public std::invalid_argument {
public:
    explicit ArgumentError(const std::string& message, std::string paramName = {})
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}
    const std::string& ParameterName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

class ArgumentNullError : public ArgumentError {
public:
    explicit ArgumentNullError(const std::string& paramName)
        : ArgumentError(Message(paramName), paramName) {}

private:
    static std::string Message(const std::string& paramName) {
        std::string text = "'";
        text += paramName;
        text += "' must not be null.";
        return text;
    }
};

class ArgumentOutOfRangeError : public ArgumentError {
public:
    explicit ArgumentOutOfRangeError(const std::string& message, std::string paramName = {})
        : ArgumentError(message, std::move(paramName)) {}
};

// An operation the object does not offer (resetting a list enumerator).
class NotSupportedError : public std::logic_error {
public:
    NotSupportedError() : std::logic_error("This operation is not supported.") {}
};

// A call that is invalid in the object's current state (no default ordering, no element).
class InvalidOperationError : public std::logic_error {
public:
    explicit InvalidOperationError(const std::string& message) : std::logic_error(message) {}
};

} // namespace Vexo
