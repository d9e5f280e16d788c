/*
 * Builds the table of conversions that run when a JSON value's type differs from that of the
 * member it goes into, and parses integer text for callers that need a key or number. Each
 * conversion goes to a caller-supplied callback as a source type, a target type and a function
 * over two untyped pointers, so registering it under the right pair is what makes the casts inside
 * valid. A value that does not fit or cannot be parsed is reported by throwing.
 */
#include "ExternalShared/serialization/json/JsonImporters.h"

#include "ExternalShared/serialization/DateTimeText.h"
#include "ExternalShared/serialization/Decimal.h"
#include "ExternalShared/serialization/json/JsonExtend.h"

#include "Engine/core/NumberFormat.h"
#include "Engine/core/NumberParse.h"
#include "Engine/core/Utf.h"
#include "Engine/reflect/TypeOf.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace WJson {

using Engine::Reflect::TypeOf;

namespace {

// The lambda keeps the pointer `name`, not the text, so the text has to outlive the importer; the
// calls below pass string literals.
template <class To, class From> void AddChecked(const JsonImporters::Add& add, const char* name) {
    add(TypeOf<From>(), TypeOf<To>(), [name](const void* json, void* target) {
        const From value = *static_cast<const From*>(json);
        bool fits;
        if constexpr (std::is_signed_v<From> && std::is_unsigned_v<To>) {
            // The sign test must come first: -1 cast to 64 bits unsigned is 18446744073709551615,
            // which would pass the upper bound of a UInt64 target. For a byte target, 300 passes
            // the sign test and fails against 255.
            fits = value >= 0 && static_cast<std::uint64_t>(value) <= std::numeric_limits<To>::max();
        } else {
            // The limits are cast to the source type, so `From` must be able to hold the whole
            // range of `To`. From 32 bits to a signed byte the range is -128 to 127, and 200
            // throws.
            fits = value >= static_cast<From>(std::numeric_limits<To>::min()) &&
                   value <= static_cast<From>(std::numeric_limits<To>::max());
        }
        if (!fits)
            throw std::overflow_error(std::string("The number does not fit ") + name +
                                      ".");
        *static_cast<To*>(target) = static_cast<To>(value);
    });
}

// For pairs where no range check is wanted. Precision can still be lost: the integer 16777217
// becomes 16777216 as a float.
template <class To, class From> void AddConverted(const JsonImporters::Add& add) {
    add(TypeOf<From>(), TypeOf<To>(), [](const void* json, void* target) {
        *static_cast<To*>(target) = static_cast<To>(*static_cast<const From*>(json));
    });
}

[[noreturn]] void ThrowFormat() { throw std::invalid_argument("The text is not a number."); }

} // namespace

std::int32_t JsonImporters::ParseInt32(std::string_view text) {
    std::int32_t value = 0;
    if (Engine::TryParseInt32(text, value, Engine::ParseStyle::AllowWhitespace)) return value;
    // The first attempt failed, so this part only picks the exception. "3000000000" parses as 64
    // bits and counts as overflow; a digit string too long even for that is caught by the
    // character test plus the double parse. "1.5" contains a character outside the set and is
    // reported as a format error.
    std::int64_t wide = 0;
    double any = 0;
    if (Engine::TryParseInt64(text, wide, Engine::ParseStyle::AllowWhitespace) ||
        (text.find_first_not_of(" \t\r\n+-0123456789") == std::string_view::npos &&
         Engine::TryParseDouble(text, any, Engine::ParseStyle::AllowWhitespace))) {
        throw std::overflow_error("The number does not fit a 32-bit integer.");
    }
    ThrowFormat();
}

void JsonImporters::AddBaseImporters(const Add& add) {
    AddChecked<std::uint8_t, std::int32_t>(add, "an unsigned byte");
    AddConverted<std::int64_t, std::int32_t>(add);
    AddChecked<std::uint64_t, std::int32_t>(add, "a UInt64");
    AddChecked<std::int8_t, std::int32_t>(add, "a signed byte");
    AddChecked<std::int16_t, std::int32_t>(add, "an Int16");
    AddChecked<std::uint16_t, std::int32_t>(add, "a UInt16");
    AddChecked<std::uint32_t, std::int32_t>(add, "a UInt32");
    AddConverted<float, std::int32_t>(add);
    AddConverted<float, double>(add);
    AddConverted<double, std::int32_t>(add);
    AddChecked<std::uint32_t, std::int64_t>(add, "a UInt32");
    // A double member holding a large whole number is written as an integer beyond 32 bits,
    // and an unsigned 64-bit member above the 32-bit range likewise: both must read back.
    AddConverted<double, std::int64_t>(add);
    AddChecked<std::uint64_t, std::int64_t>(add, "a UInt64");
    // Non-finite doubles are written as the texts "NaN", "Infinity" and "-Infinity".
    add(TypeOf<std::string>(), TypeOf<double>(), [](const void* json, void* target) {
        double value = 0;
        if (!Engine::TryParseDouble(*static_cast<const std::string*>(json), value,
                                    Engine::ParseStyle::AllowWhitespace)) {
            ThrowFormat();
        }
        *static_cast<double*>(target) = value;
    });
    // A decimal member is written as a number, which may come back as any of the three.
    add(TypeOf<double>(), TypeOf<Vexo::Helpers::Decimal>(), [](const void* json, void* target) {
        *static_cast<Vexo::Helpers::Decimal*>(target) =
            Vexo::Helpers::Decimal::FromDouble(*static_cast<const double*>(json));
    });
    // A whole number becomes the units with scale 0, so 42 is stored as {42, 0}; WriteValue writes
    // scale 0 back as an integer.
    add(TypeOf<std::int32_t>(), TypeOf<Vexo::Helpers::Decimal>(), [](const void* json, void* target) {
        *static_cast<Vexo::Helpers::Decimal*>(target) = {*static_cast<const std::int32_t*>(json), 0};
    });
    add(TypeOf<std::int64_t>(), TypeOf<Vexo::Helpers::Decimal>(), [](const void* json, void* target) {
        *static_cast<Vexo::Helpers::Decimal*>(target) = {*static_cast<const std::int64_t*>(json), 0};
    });
    add(TypeOf<std::string>(), TypeOf<Vexo::Helpers::DateTime>(), [](const void* json, void* target) {
        if (!Vexo::Helpers::DateTimeText::TryParse(*static_cast<const std::string*>(json),
                                                   *static_cast<Vexo::Helpers::DateTime*>(target))) {
            throw std::invalid_argument("String was not recognized as a valid DateTime.");
        }
    });
    add(TypeOf<std::string>(), TypeOf<char16_t>(), [](const void* json, void* target) {
        const std::u16string units = Engine::Utf::ToUtf16(*static_cast<const std::string*>(json));
        // The length is counted in UTF-16 units, not bytes: "é" is two UTF-8 bytes but one unit
        // and is accepted, while a character needing a surrogate pair is two units and throws, as
        // does an empty string.
        if (units.size() != 1) throw std::invalid_argument("String must be exactly one character long.");
        *static_cast<char16_t*>(target) = units[0];
    });
}

// The mapper collects these in its custom table, which it searches before the base one, so an
// extra for the same pair of types takes precedence.
void JsonImporters::AddExtends(const Add& add) { JsonExtend::AddExtends(add); }

} // namespace WJson
