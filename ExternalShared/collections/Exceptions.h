#pragma once

#include <stdexcept>
#include <string>

// The error kinds the framework's collections raise. They derive from the standard
// exceptions so callers that only know those still catch them.
namespace Vexo {

// Use of an absent array, list or object.
class NullReferenceException : public std::logic_error {
public:
    NullReferenceException() : std::logic_error("Object reference not set to an instance of an object.") {}
    explicit NullReferenceException(const std::string& message) : std::logic_error(message) {}
};

// An index outside an array's bounds.
class IndexOutOfRangeException : public std::out_of_range {
public:
    IndexOutOfRangeException() : std::out_of_range("Index was outside the bounds of the array.") {}
    explicit IndexOutOfRangeException(const std::string& message) : std::out_of_range(message) {}
};

// A bad argument; ParamName() names it when the thrower knows which one.
class ArgumentException : public std::invalid_argument {
public:
    explicit ArgumentException(const std::string& message, std::string paramName = {})
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}
    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& paramName)
        : ArgumentException(Message(paramName), paramName) {}

private:
    static std::string Message(const std::string& paramName) {
        std::string text = "Value cannot be null. (Parameter '";
        text += paramName;
        text += "')";
        return text;
    }
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(const std::string& message, std::string paramName = {})
        : ArgumentException(message, std::move(paramName)) {}
};

// An operation the object does not offer (resetting a list enumerator).
class NotSupportedException : public std::logic_error {
public:
    NotSupportedException() : std::logic_error("Specified method is not supported.") {}
};

// A call that is invalid in the object's current state (no default ordering, no element).
class InvalidOperationException : public std::logic_error {
public:
    explicit InvalidOperationException(const std::string& message) : std::logic_error(message) {}
};

} // namespace Vexo
