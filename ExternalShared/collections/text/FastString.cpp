/*
 * Builds text in one growing character buffer, where Length marks the end of the live text and
 * anything past it is leftover. Get empties a shared instance and hands it out, so a later Get
 * discards the text of an earlier one. Appending reserves room first, writes at Length and then
 * advances it. Placeholder replacement edits the text in place and reserves room the same way.
 * Growth can move the storage, so pointers into it must be fetched again afterwards.
 */
#include "ExternalShared/collections/text/FastString.h"

#include "Engine/core/NumberFormat.h"
#include "Engine/core/Random.h"
#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/collections/text/IntExtension.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace Vexo {

namespace {

// One per game.
FastString& Shared() { return FrameworkStatics::StateOf<FastString, FastString>(); }

constexpr char START_SIGN = 123; // "{"
constexpr char END_SIGN = 125;   // "}"

} // namespace

FastString::FastString() : Buffer(INITIAL_CAPACITY), capacity(INITIAL_CAPACITY) {}

FastString& FastString::Get() {
    FastString& s = Shared();
    s.Length = 0;
    return s;
}

FastString& FastString::Clear() {
    // Only the length is reset, so the grown buffer is kept for the next text.
    Length = 0;
    return *this;
}

void FastString::EnsureCapacity(int length) {
    const long long needed = static_cast<long long>(Length) + length;
    // The sum is taken in long long so it cannot overflow int. Reaching capacity exactly also
    // grows, which keeps at least one spare character: needing 64 with capacity 64 gives 128.
    if (needed < capacity) return;
    long long grown = capacity;
    while (needed >= grown)
        grown *= 2;
    // Tested before capacity and Buffer change, so this failure leaves the text usable.
    if (grown > std::numeric_limits<int>::max()) throw std::length_error("FastString: text too long");
    capacity = static_cast<int>(grown);
    Buffer.resize(static_cast<std::size_t>(capacity));
}

std::string_view FastString::NonNull(const char* text) {
    if (text == nullptr) throw NullReferenceError();
    return std::string_view(text);
}

bool FastString::Aliases(std::string_view text) const {
    const char* begin = Buffer.data();
    // The whole buffer is checked, not just the part up to Length, because leftover text lives in
    // the same movable storage.
    return !text.empty() && text.data() >= begin && text.data() < begin + Buffer.size();
}

void FastString::INTERNAL_SetString(std::string_view str, int startPosition, int length) {
    if (length <= 0) return;
    // Checked like any indexed write: a short text or a range past the buffer is an index
    // error and nothing is written.
    if (static_cast<std::size_t>(length) > str.size() || startPosition < 0 ||
        static_cast<std::size_t>(startPosition) + static_cast<std::size_t>(length) > Buffer.size()) {
        throw IndexOutOfRangeError();
    }
    char* target = Buffer.data() + startPosition;
    if (length < 25) {
        // Short copies beat the bulk-copy call.
        for (int i = 0; i < length; ++i)
            target[i] = str[static_cast<std::size_t>(i)];
    } else {
        std::memmove(target, str.data(), static_cast<std::size_t>(length));
    }
}

FastString& FastString::Append(std::string_view value) {
    if (Aliases(value)) {
        // Growing would move the text out from under the view.
        const std::string copy(value);
        return Append(std::string_view(copy));
    }
    const int length = static_cast<int>(value.size());
    EnsureCapacity(length);
    INTERNAL_SetString(value, Length, length);
    Length += length;
    return *this;
}

FastString& FastString::Append(char value) {
    EnsureCapacity(1);
    Buffer[static_cast<std::size_t>(Length++)] = value;
    return *this;
}

FastString& FastString::Append(int value) {
    EnsureCapacity(Extensions::IntExtension::GetLength(value));
    // Fill starts at the given position and its result becomes the new Length, so room has to be
    // reserved beforehand.
    Length = Extensions::IntExtension::Fill(value, Buffer, Length);
    return *this;
}

FastString& FastString::Append(float value) {
    // The view is used within the same full expression, so a temporary string from ToString
    // outlives the nested Append.
    return Append(std::string_view(Engine::NumberFormat::ToString(value)));
}

FastString& FastString::Append(double value) {
    return Append(std::string_view(Engine::NumberFormat::ToString(value)));
}

FastString& FastString::Random(int length) {
    if (length <= 0) return *this;
    EnsureCapacity(length);
    for (int i = 0; i < length; ++i) {
        // Codes start at 48, the digit 0, and go on past 57, the digit 9, so the text can also
        // hold punctuation and capital letters.
        Buffer[static_cast<std::size_t>(Length++)] = static_cast<char>(48 + Engine::Random::Range(0, 20));
    }
    return *this;
}

FastString& FastString::ReplaceFormat(int formatIndex, int replacingNumber) {
    ReplacePlaceholders(formatIndex, Extensions::IntExtension::GetLength(replacingNumber), nullptr,
                        replacingNumber);
    return *this;
}

FastString& FastString::ReplaceFormat(int formatIndex, std::string_view replacingString) {
    // Even without growth, shifting the tail could overwrite the text being inserted, so a view
    // into this buffer is copied first.
    if (Aliases(replacingString)) {
        const std::string copy(replacingString);
        return ReplaceFormat(formatIndex, std::string_view(copy));
    }
    ReplacePlaceholders(formatIndex, static_cast<int>(replacingString.size()), &replacingString, 0);
    return *this;
}

// Writes `*text`, or the digits of `number` when text is null, in place of each placeholder.
void FastString::ReplacePlaceholders(int formatIndex, int replacementLength, const std::string_view* text,
                                     int number) {
    if (Length < 3) return;
    // The index is matched as one character, so 0 to 9 match their digits and 10 matches a colon.
    // An index that leads outside the byte range matches nothing.
    const long long digit = 48LL + formatIndex;
    // Going right to left, a tail shift moves only characters at or after i, so start positions
    // still to be visited stay valid and a placeholder inside the inserted text is not expanded.
    for (int i = Length - 3; i >= 0; --i) {
        const char* at = Buffer.data() + i;
        if (at[0] != START_SIGN || static_cast<unsigned char>(at[1]) != digit || at[2] != END_SIGN) continue;
        // A replacement shorter than three characters makes this negative, and the call then
        // returns without growing.
        EnsureCapacity(replacementLength - 3);
        char* base = Buffer.data();
        // The tail must move before the replacement is written, or a longer one would overwrite
        // it. For a{0}b and a four-character text, b moves from index 4 to 5 and Length goes from
        // 5 to 6.
        std::memmove(base + i + replacementLength, base + i + 3, static_cast<std::size_t>(Length - (i + 3)));
        if (text != nullptr) {
            INTERNAL_SetString(*text, i, replacementLength);
        } else {
            Extensions::IntExtension::Fill(number, Buffer, i);
        }
        Length += replacementLength - 3;
    }
}

} // namespace Vexo
