#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Vexo {

template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};

// One shared, growable character buffer for building per-frame texts with a single
// allocation (the final ToString) or none (View). Not reentrant: Get and Format reset the one
// shared instance, so a second user between Get and ToString destroys the first one's text.
// Main thread only.
class FastString {
public:
    static constexpr int INITIAL_CAPACITY = 4;

    // Bytes of UTF-8 text; only the first Length are meaningful. Its size is the capacity,
    // always more than Length.
    std::vector<char> Buffer;
    int Length = 0;

    FastString();

    // The shared instance, emptied.
    static FastString& Get();

    FastString& Clear();
    // Makes room for `length` more bytes, doubling the capacity until Length + length fits
    // with at least one byte to spare. The buffer never shrinks.
    void EnsureCapacity(int length);

    FastString& Append(std::string_view value);
    // A null text is a NullReferenceError, as for every text argument here.
    FastString& Append(const char* value) { return Append(NonNull(value)); }
    FastString& Append(char value);
    // Digits straight into the buffer, "-" first for negatives.
    FastString& Append(int value);
    FastString& Append(float value);  // general format, 7 significant digits
    FastString& Append(double value); // general format, 15 significant digits
    template <HasToString T> FastString& Append(const T& value) {
        return Append(std::string_view(value.ToString()));
    }

    // Copies the first `length` bytes of str to Buffer at startPosition; Length is unchanged
    // and the caller has made room. A str shorter than `length`, or a range outside Buffer,
    // is an IndexOutOfRangeError and writes nothing.
    void INTERNAL_SetString(std::string_view str, int startPosition, int length);

    // Appends `length` random characters with codes 48 to 67 ("0"-"9", ":;<=>?@", "A"-"C")
    // from the engine's shared generator.
    FastString& Random(int length);

    // Replaces every "{k}" (k = formatIndex, 0 to 9) scanning from the end, so text inserted
    // at one place can complete a placeholder with the units before it.
    FastString& ReplaceFormat(int formatIndex, int replacingNumber);
    FastString& ReplaceFormat(int formatIndex, std::string_view replacingString);
    FastString& ReplaceFormat(int formatIndex, const char* replacingString) {
        return ReplaceFormat(formatIndex, NonNull(replacingString));
    }

    // On the shared instance: the input with "{0}", "{1}", "{2}" replaced in that order by the
    // parameters (numbers or texts); text inserted for an earlier index is searched again.
    template <class... Params>
    requires(sizeof...(Params) >= 1 && sizeof...(Params) <= 3) static std::string
        Format(std::string_view input, const Params&... params) {
        FastString& s = Get();
        s.Append(input);
        int index = 0;
        (s.ReplaceFormat(index++, params), ...);
        return s.ToString();
    }

    std::string ToString() const { return std::string(Buffer.data(), static_cast<std::size_t>(Length)); }
    // The current text without copying; valid until the next change of the buffer.
    std::string_view View() const {
        return std::string_view(Buffer.data(), static_cast<std::size_t>(Length));
    }

private:
    static std::string_view NonNull(const char* text);
    bool Aliases(std::string_view text) const;
    void ReplacePlaceholders(int formatIndex, int replacementLength, const std::string_view* text,
                             int number);

    int capacity;
};

} // namespace Vexo
