#pragma once

#include <stdexcept>
#include <string>

// Failures of the binary record format. Outside bytes reach the readers, so every one of
// these is an ordinary, expected outcome of reading corrupt data.
class ByteSerializerException : public std::runtime_error {
public:
    explicit ByteSerializerException(const std::string& message) : std::runtime_error(message) {}
};

// A read ran past the end of the data.
class ByteSerializerEndOfDataException : public ByteSerializerException {
public:
    ByteSerializerEndOfDataException() : ByteSerializerException("End of File reached while trying to read byte!") {}
};

// A varint that does not fit the integer being read.
class ByteSerializerOverflowException : public ByteSerializerException {
public:
    ByteSerializerOverflowException() : ByteSerializerException("The value does not fit its type.") {}
};
