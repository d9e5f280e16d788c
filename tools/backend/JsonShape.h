#pragma once

#include <cstddef>
#include <string_view>

namespace QuabbBackend {

// What a request body may look like before it reaches the JSON reader: bounded nesting and
// element count, one value and nothing but white space after it.
struct JsonShapeLimits {
    // The reader's own limit: a stored value may be nested up to it inside its request.
    std::size_t maxDepth = 512;
    std::size_t maxElements = 100000;
};

enum class JsonShapeFault { None, Malformed, TooDeep, TooManyElements, TrailingBytes };

// One linear pass over the text, one bit of memory per open container: the reader behind it then never meets a
// body that is deep, wide or followed by other bytes.
JsonShapeFault CheckJsonShape(std::string_view text, const JsonShapeLimits& limits = {});

// The answer text of a fault ("" for none).
std::string_view JsonShapeMessage(JsonShapeFault fault);

} // namespace QuabbBackend
