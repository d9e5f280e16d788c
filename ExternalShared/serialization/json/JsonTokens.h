#pragma once

#include <cstdint>

namespace WJson {

// What one JsonReader::Read hands out.
enum class JsonToken : std::int32_t {
    None = 0,
    ObjectStart = 1,
    PropertyName = 2,
    ObjectEnd = 3,
    ArrayStart = 4,
    ArrayEnd = 5,
    Int = 6,
    Long = 7,
    Double = 8,
    String = 9,
    Boolean = 10,
    Null = 11,
};

// Grammar symbols. They start at 65536 so they never collide with the character codes that
// stand for the structural characters themselves ('[' is 91, the quote 34).
enum ParserToken : std::int32_t {
    None = 65536,
    Number,
    True,
    False,
    Null,
    CharSeq,
    Char,
    Text,
    Object,
    ObjectPrime,
    Pair,
    PairRest,
    Array,
    ArrayPrime,
    Value,
    ValueRest,
    String,
    End,
    Epsilon,
};

// "Number", "CharSeq", ...; nullptr for a value outside the enumeration.
const char* ParserTokenName(std::int32_t token);

} // namespace WJson
