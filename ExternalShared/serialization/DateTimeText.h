#pragma once

#include "ExternalShared/serialization/DateHelper.h"

#include <string>
#include <string_view>

namespace Vexo::Helpers {

// The invariant texts of a point in time, the same on every device and in every language.
class DateTimeText {
public:
    // "yyyy-MM-ddTHH:mm:ss.fffffff": every tick kept, so the text reads back to the same value.
    static std::string Format(DateTime time);
    // Reads "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss" or "yyyy-MM-dd HH:mm:ss" (each with up to
    // seven fraction digits and an optional trailing "Z"), and "MM/dd/yyyy" with an optional
    // " HH:mm:ss". False for anything else and for dates or times out of range.
    static bool TryParse(std::string_view text, DateTime& result);
};

} // namespace Vexo::Helpers
