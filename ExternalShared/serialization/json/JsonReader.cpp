#include "ExternalShared/serialization/json/JsonReader.h"

#include "Engine/core/NumberParse.h"
#include "Engine/core/Utf.h"
#include "ExternalShared/serialization/json/JsonException.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <istream>
#include <iterator>
#include <limits>
#include <stdexcept>

// Read is the one entry of the token loop: the steps it takes are compiled into it, so no token
// pays a call per step, while the general scan and the failures stay apart, so that the common
// steps keep their registers.
#if defined(__GNUC__)
#define QUABB_JSON_FLATTEN __attribute__((flatten))
#define QUABB_JSON_APART __attribute__((noinline))
#else
#define QUABB_JSON_FLATTEN
#define QUABB_JSON_APART
#endif

namespace WJson {

namespace {

constexpr std::int32_t kQuote = '"';

constexpr bool IsWhite(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }
constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// What a character starts, for the quick path between symbols; Other goes the general way.
enum class Start : std::uint8_t { Other, White, Quote, Structural, Number };

constexpr std::array<Start, 256> kStarts = [] {
    std::array<Start, 256> starts{};
    for (unsigned c = 0; c < 256; ++c) {
        if (IsWhite(static_cast<unsigned char>(c))) starts[c] = Start::White;
        if (IsDigit(static_cast<unsigned char>(c)) || c == '-') starts[c] = Start::Number;
    }
    starts['"'] = Start::Quote;
    for (const unsigned char c : {',', ':', '[', ']', '{', '}'})
        starts[c] = Start::Structural;
    return starts;
}();

int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The end of the run of plain string characters from `at`: the closing quote, a backslash or
// the end of the text, many characters at a time while none of them is either.
std::size_t ScanPlain(const char* data, std::size_t size, std::size_t at, char close) {
#if defined(__SSE2__)
    // Sixteen at a time where the machine can; the words below take the tail.
    const __m128i closeChunk = _mm_set1_epi8(close);
    const __m128i slashChunk = _mm_set1_epi8('\\');
    while (at + 16 <= size) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const __m128i stop =
            _mm_or_si128(_mm_cmpeq_epi8(chunk, closeChunk), _mm_cmpeq_epi8(chunk, slashChunk));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stop));
        if (mask != 0) return at + static_cast<std::size_t>(std::countr_zero(mask));
        at += 16;
    }
#endif
    const std::uint64_t closeMask = 0x0101010101010101ull * static_cast<unsigned char>(close);
    const std::uint64_t slashMask = 0x0101010101010101ull * static_cast<unsigned char>('\\');
    const auto zeroBytes = [](std::uint64_t v) {
        return (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull;
    };
    while (at + 8 <= size) {
        std::uint64_t word;
        std::memcpy(&word, data + at, 8);
        const std::uint64_t found = zeroBytes(word ^ closeMask) | zeroBytes(word ^ slashMask);
        // The lowest marked byte is always a true match (a false mark only follows a true one),
        // so on a little-endian machine it is the first match in the text.
        if (found != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
            break;
        }
        at += 8;
    }
    while (at < size && data[at] != close && data[at] != '\\')
        ++at;
    return at;
}

// The first character from `at` that is not white space, or `size`. Pretty text puts runs of
// indentation between symbols, so sixteen characters are tested at a time where the machine can.
std::size_t SkipWhite(const char* data, std::size_t size, std::size_t at) {
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i controlSpan = _mm_set1_epi8('\r' - '\t');
    while (at + 16 <= size) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        // Tab to carriage return: chunk - '\t' is at most 4 when read unsigned.
        const __m128i fromTab = _mm_sub_epi8(chunk, tab);
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(fromTab, controlSpan), fromTab);
        const __m128i white = _mm_or_si128(control, _mm_cmpeq_epi8(chunk, space));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(white));
        if (mask != 0xFFFFu) return at + static_cast<std::size_t>(std::countr_one(mask));
        at += 16;
    }
#endif
    while (at < size && IsWhite(static_cast<unsigned char>(data[at])))
        ++at;
    return at;
}

// Eight ASCII digits: each byte's high half is 3, and adding 6 does not carry into it.
bool AllDigits(std::uint64_t w) {
    return (w & 0xF0F0F0F0F0F0F0F0ull) == 0x3030303030303030ull &&
           ((w + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) == 0x3030303030303030ull;
}

// The end of the digit run from `at`, with the digits added to `value` (which wraps past 19
// digits; such numbers are read from their text).
std::size_t ScanDigits(const char* data, std::size_t size, std::size_t at, std::uint64_t& value);

std::size_t ScanDigits(const char* data, std::size_t size, std::size_t at) {
    std::uint64_t word;
    while (at + 8 <= size && (std::memcpy(&word, data + at, 8), AllDigits(word)))
        at += 8;
    while (at < size && IsDigit(static_cast<unsigned char>(data[at])))
        ++at;
    return at;
}

// UTF-16 units of "\u" escapes into UTF-8: a high surrogate waits for its low half; one left
// without it, or a low half alone, becomes U+FFFD.
struct UnitWriter {
    std::string& out;
    char16_t pending = 0;

    void Flush() {
        if (pending != 0) {
            pending = 0;
            Engine::Utf::AppendUtf8(out, Engine::Utf::ReplacementCharacter);
        }
    }
    void Unit(char16_t unit) {
        using namespace Engine::Utf;
        if (IsHighSurrogate(unit)) {
            Flush();
            pending = unit;
        } else if (IsLowSurrogate(unit)) {
            if (pending != 0) {
                const char32_t cp =
                    0x10000 + ((static_cast<char32_t>(pending) - 0xD800) << 10) + (unit - 0xDC00);
                pending = 0;
                AppendUtf8(out, cp);
            } else {
                AppendUtf8(out, ReplacementCharacter);
            }
        } else {
            Flush();
            AppendUtf8(out, unit);
        }
    }
};

bool IsValueStart(std::int32_t input) {
    return input == kQuote || input == '[' || input == '{' || input == ParserToken::Number ||
           input == ParserToken::True || input == ParserToken::False || input == ParserToken::Null;
}

} // namespace

JsonReader::JsonReader(std::string text) : owned_(std::move(text)), text_(owned_) {}

JsonReader::JsonReader(std::istream* reader, bool owned) {
    if (reader == nullptr) throw std::invalid_argument("'reader' must not be null.");
    reader_ = reader;
    reader_is_owned_ = owned;
    owned_.assign(std::istreambuf_iterator<char>(*reader), std::istreambuf_iterator<char>());
    text_ = owned_;
}

JsonReader::~JsonReader() {
    if (reader_is_owned_) delete reader_;
}

JsonValue JsonReader::Value() const {
    switch (token_) {
    case JsonToken::PropertyName:
    case JsonToken::String:
        return string_value_;
    case JsonToken::Int:
        return int_value_;
    case JsonToken::Long:
        return long_value_;
    case JsonToken::Double:
        return double_value_;
    case JsonToken::Boolean:
        return bool_value_;
    default:
        return std::monostate{};
    }
}

void JsonReader::Close() {
    if (closed_) return;
    closed_ = true;
    end_of_input_ = true;
    end_of_json_ = true;
    if (reader_is_owned_) delete reader_;
    reader_ = nullptr;
    reader_is_owned_ = false;
}

namespace {

// Eight digit values (each byte less '0'), the first in the lowest byte, as one number.
std::uint32_t EightDigitValue(std::uint64_t w) {
    w = (w * 10) + (w >> 8); // pairs
    w = (((w & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
         (((w >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
        32;
    return static_cast<std::uint32_t>(w);
}

std::size_t ScanDigits(const char* data, std::size_t size, std::size_t at, std::uint64_t& value) {
    if constexpr (std::endian::native == std::endian::little) {
        static constexpr std::uint64_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
        // Eight characters at a time: the bytes that are not digits are marked, and the run
        // ends at the lowest mark. A carry or borrow from a byte only reaches the bytes after
        // it, so every byte up to the first non-digit is tested and converted exactly.
        while (at + 8 <= size) {
            std::uint64_t w;
            std::memcpy(&w, data + at, 8);
            const std::uint64_t other =
                ((w & 0xF0F0F0F0F0F0F0F0ull) ^ 0x3030303030303030ull) |
                (((w + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) ^ 0x3030303030303030ull);
            const std::uint64_t digits = w - 0x3030303030303030ull;
            if (other == 0) {
                value = value * 100000000 + EightDigitValue(digits);
                at += 8;
                continue;
            }
            const int count = std::countr_zero(other) / 8;
            if (count != 0) {
                // The digits moved to the top bytes, behind zeros that do not change the value.
                value = value * kTens[count] + EightDigitValue(digits << (64 - 8 * count));
                at += static_cast<std::size_t>(count);
            }
            return at;
        }
    }
    while (at < size && IsDigit(static_cast<unsigned char>(data[at])))
        value = value * 10 + static_cast<unsigned>(data[at++] - '0');
    return at;
}

// The correctly rounded double of digits / 10^fraction for digits below 10^19 and a fraction
// of 1 to 19 digits: the digits times a 128-bit 10^-fraction (rounded up, so the product is
// never short) carry enough bits to round the 53-bit result exactly, ties to even included.
#if defined(__SIZEOF_INT128__)
__extension__ using Wide = unsigned __int128;

double DecimalFraction(std::uint64_t digits, std::size_t fraction) {
    // 2^(127 + z) / 5^k + 1, z the bit length of 5^k, as high and low 64 bits, for k = 1..19.
    static constexpr std::uint64_t kFifths[19][2] = {
        {0xCCCCCCCCCCCCCCCCull, 0xCCCCCCCCCCCCCCCDull}, {0xA3D70A3D70A3D70Aull, 0x3D70A3D70A3D70A4ull},
        {0x83126E978D4FDF3Bull, 0x645A1CAC083126EAull}, {0xD1B71758E219652Bull, 0xD3C36113404EA4A9ull},
        {0xA7C5AC471B478423ull, 0x0FCF80DC33721D54ull}, {0x8637BD05AF6C69B5ull, 0xA63F9A49C2C1B110ull},
        {0xD6BF94D5E57A42BCull, 0x3D32907604691B4Dull}, {0xABCC77118461CEFCull, 0xFDC20D2B36BA7C3Eull},
        {0x89705F4136B4A597ull, 0x31680A88F8953031ull}, {0xDBE6FECEBDEDD5BEull, 0xB573440E5A884D1Cull},
        {0xAFEBFF0BCB24AAFEull, 0xF78F69A51539D749ull}, {0x8CBCCC096F5088CBull, 0xF93F87B7442E45D4ull},
        {0xE12E13424BB40E13ull, 0x2865A5F206B06FBAull}, {0xB424DC35095CD80Full, 0x538484C19EF38C95ull},
        {0x901D7CF73AB0ACD9ull, 0x0F9D37014BF60A11ull}, {0xE69594BEC44DE15Bull, 0x4C2EBE687989A9B4ull},
        {0xB877AA3236A4B449ull, 0x09BEFEB9FAD487C3ull}, {0x9392EE8E921D5D07ull, 0x3AFF322E62439FD0ull},
        {0xEC1E4A7DB69561A5ull, 0x2B31E9E3D06C32E6ull},
    };
    if (digits == 0) return 0.0;
    const int q = -static_cast<int>(fraction);
    const int zeros = std::countl_zero(digits);
    const Wide w = static_cast<Wide>(digits << zeros);
    const std::uint64_t* power = kFifths[fraction - 1];
    const Wide first = w * power[0];
    auto high = static_cast<std::uint64_t>(first >> 64);
    auto low = static_cast<std::uint64_t>(first);
    // Only when the bits below the 55 kept ones are all set can the low half change them.
    constexpr std::uint64_t kBelowKept = ~std::uint64_t{0} >> 55;
    if ((high & kBelowKept) == kBelowKept) {
        const auto secondHigh = static_cast<std::uint64_t>((w * power[1]) >> 64);
        low += secondHigh;
        if (secondHigh > low) ++high;
    }
    const int upper = static_cast<int>(high >> 63);
    const int shift = upper + 64 - 52 - 3;
    std::uint64_t mantissa = high >> shift;
    // The binary exponent: floor(q * log2(10)) + 63, biased.
    int exponent = (((152170 + 65536) * q) >> 16) + 63 + upper - zeros + 1023;
    // An exact half way between two doubles rounds to the even one.
    if (low <= 1 && q >= -4 && (mantissa & 3) == 1 && (mantissa << shift) == high)
        mantissa &= ~std::uint64_t{1};
    mantissa += mantissa & 1;
    mantissa >>= 1;
    if (mantissa >= (std::uint64_t{2} << 52)) {
        mantissa = std::uint64_t{1} << 52;
        ++exponent;
    }
    mantissa &= ~(std::uint64_t{1} << 52);
    return std::bit_cast<double>(mantissa | (static_cast<std::uint64_t>(exponent) << 52));
}
#endif

} // namespace

// The number that ScanNumber read in one of the two forms the writer makes, or the text of any
// other number the general way.
//  - An optional minus and 1 to 18 digits: exact in 64 bits.
//  - Digits, a point and digits, 15 digits at most or up to 19 whose integer is at most 2^53:
//    the digits as one double are exact, and so is the power of ten (up to 1e18), so their
//    quotient is the correctly rounded value, the same double the general parse gives; other
//    such numbers of up to 19 digits are rounded from a 128-bit product, as exactly.
void JsonReader::ProcessNumber() {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18};
    if (number_fraction_ == 0 && number_whole_ >= 1 && number_whole_ <= 18) {
        const auto magnitude = static_cast<std::int64_t>(number_digits_);
        const std::int64_t value = number_negative_ ? -magnitude : magnitude;
        if (value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max()) {
            token_ = JsonToken::Int;
            int_value_ = static_cast<std::int32_t>(value);
        } else {
            token_ = JsonToken::Long;
            long_value_ = value;
        }
        return;
    }
    const std::size_t count = number_whole_ + number_fraction_;
    if (number_whole_ >= 1 && number_fraction_ >= 1 &&
        (count <= 15 || (count <= 19 && number_digits_ <= (std::uint64_t{1} << 53)))) {
        const double magnitude = static_cast<double>(number_digits_) / kPowers[number_fraction_];
        token_ = JsonToken::Double;
        double_value_ = number_negative_ ? -magnitude : magnitude;
        return;
    }
#if defined(__SIZEOF_INT128__)
    if (number_whole_ >= 1 && number_fraction_ >= 1 && count <= 19) {
        const double magnitude = DecimalFraction(number_digits_, number_fraction_);
        token_ = JsonToken::Double;
        double_value_ = number_negative_ ? -magnitude : magnitude;
        return;
    }
#endif
    if (number_fraction_ == 0 && number_whole_ == 19) {
        // 19 digits still fit the 64-bit gathering exactly; beyond a long it is the int 0.
        const std::uint64_t limit =
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (number_negative_ ? 1 : 0);
        if (number_digits_ <= limit) {
            token_ = JsonToken::Long;
            long_value_ = number_negative_ ? static_cast<std::int64_t>(0 - number_digits_)
                                           : static_cast<std::int64_t>(number_digits_);
        } else {
            token_ = JsonToken::Int;
            int_value_ = 0;
        }
        return;
    }
    ProcessGeneralNumber(text_.substr(number_at_, number_length_));
}

// ScanNumber has checked the form, so the text is converted without a second check: a point or
// an exponent (a whole count of 0) makes it a double.
void JsonReader::ProcessGeneralNumber(std::string_view text) {
    if (number_fraction_ != 0 || number_whole_ == 0) {
        double d = 0;
        if (Engine::TryParseDecimalDouble(text, d)) {
            token_ = JsonToken::Double;
            double_value_ = d;
            return;
        }
    }
    std::int32_t i = 0;
    if (Engine::TryParseInt32(text, i)) {
        token_ = JsonToken::Int;
        int_value_ = i;
        return;
    }
    std::int64_t l = 0;
    if (Engine::TryParseInt64(text, l)) {
        token_ = JsonToken::Long;
        long_value_ = l;
        return;
    }
    // Beyond every type: kept as the int 0.
    token_ = JsonToken::Int;
    int_value_ = 0;
}

QUABB_JSON_APART void JsonReader::FailAt(std::size_t at) const {
    const unsigned char c = static_cast<unsigned char>(text_[at]);
    if (c < 0x80) throw JsonException::InvalidCharacter(c);
    throw JsonException::InvalidCharacter(Engine::Utf::DecodeNext(text_, at));
}

// Reads the symbol after the current one into lookahead_; false at the end of the text (a
// symbol cut off by the end is dropped). A character that cannot come next throws.
QUABB_JSON_APART bool JsonReader::Scan() {
    const char* data = text_.data();
    const std::size_t size = text_.size();
    std::size_t at = pos_;
    for (;;) {
        if (at >= size) {
            pos_ = size;
            return false;
        }
        const unsigned char c = static_cast<unsigned char>(data[at]);
        switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r':
            at = SkipWhite(data, size, at + 1);
            continue;
        case ',':
        case ':':
        case '[':
        case ']':
        case '{':
        case '}':
            lookahead_ = c;
            pos_ = at + 1;
            return true;
        case '"':
            lookahead_ = '"';
            quote_ = '"';
            pos_ = at + 1;
            return true;
        case '\'':
            if (!allow_single_quoted_strings_) FailAt(at);
            lookahead_ = '"';
            quote_ = '\'';
            pos_ = at + 1;
            return true;
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            return ScanNumber(at);
        case 't':
            return ScanWord(at, "true", ParserToken::True);
        case 'f':
            return ScanWord(at, "false", ParserToken::False);
        case 'n':
            return ScanWord(at, "null", ParserToken::Null);
        case '/': {
            if (!allow_comments_) FailAt(at);
            if (++at >= size) break;
            const char kind = data[at];
            if (kind == '/') {
                const void* newline = std::memchr(data + at + 1, '\n', size - at - 1);
                if (newline == nullptr) break;
                at = static_cast<std::size_t>(static_cast<const char*>(newline) - data) + 1;
                continue;
            }
            if (kind != '*') FailAt(at);
            const std::size_t close = std::string_view(data, size).find("*/", at + 1);
            if (close == std::string_view::npos) break;
            at = close + 2;
            continue;
        }
        default:
            FailAt(at);
        }
        pos_ = size;
        return false;
    }
}

// A number ends at white space (taken with it) or before ',', ']' or '}'.
bool JsonReader::ScanNumber(std::size_t at) {
    const char* data = text_.data();
    const std::size_t size = text_.size();
    const auto cutOff = [this, size] {
        pos_ = size;
        return false;
    };
    std::size_t p = at;
    const bool negative = data[p] == '-';
    if (negative) {
        if (++p >= size) return cutOff();
        if (!IsDigit(static_cast<unsigned char>(data[p]))) FailAt(p);
    }
    // The digits are gathered on the way for the forms read directly; any other number is read
    // from its text (an exponent marks it so by a whole count of 0).
    std::uint64_t digits = 0;
    const std::size_t wholeAt = p;
    p = data[p] == '0' ? p + 1 : ScanDigits(data, size, p, digits);
    std::size_t whole = p - wholeAt;
    std::size_t fraction = 0;
    if (p < size && data[p] == '.') {
        if (++p >= size) return cutOff();
        if (!IsDigit(static_cast<unsigned char>(data[p]))) FailAt(p);
        const std::size_t point = p;
        p = ScanDigits(data, size, p, digits);
        fraction = p - point;
    }
    if (p < size && (data[p] == 'e' || data[p] == 'E')) {
        if (++p >= size) return cutOff();
        const char sign = data[p];
        if (!IsDigit(static_cast<unsigned char>(sign)) && sign != '+' && sign != '-') FailAt(p);
        p = ScanDigits(data, size, p + 1);
        whole = 0;
    }
    if (p >= size) return cutOff();
    const unsigned char end = static_cast<unsigned char>(data[p]);
    if (IsWhite(end)) {
        pos_ = p + 1;
    } else if (end == ',' || end == ']' || end == '}') {
        pos_ = p;
    } else {
        FailAt(p);
    }
    lookahead_ = ParserToken::Number;
    number_at_ = at;
    number_length_ = p - at;
    number_digits_ = digits;
    number_whole_ = whole;
    number_fraction_ = fraction;
    number_negative_ = negative;
    return true;
}

bool JsonReader::ScanWord(std::size_t at, std::string_view word, std::int32_t symbol) {
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (at + i >= text_.size()) {
            pos_ = text_.size();
            return false;
        }
        if (text_[at + i] != word[i]) FailAt(at + i);
    }
    lookahead_ = symbol;
    pos_ = at + word.size();
    return true;
}

// The contents of the string whose opening quote was taken, into string_value_; false when
// the text ends inside it.
bool JsonReader::ScanText() {
    const char* data = text_.data();
    const std::size_t size = text_.size();
    const char close = quote_;
    std::string& out = string_value_;
    out.clear();
    UnitWriter units{out};
    std::size_t p = pos_;
    for (;;) {
        const std::size_t runEnd = ScanPlain(data, size, p, close);
        if (runEnd != p) {
            units.Flush();
            out.append(data + p, runEnd - p);
        }
        p = runEnd;
        if (p >= size) break;
        if (data[p] == close) {
            units.Flush();
            pos_ = p + 1;
            return true;
        }
        if (++p >= size) break;
        char plain;
        switch (data[p]) {
        case 'u': {
            int unit = 0;
            for (int i = 0; i < 4; ++i) {
                if (++p >= size) {
                    pos_ = size;
                    return false;
                }
                const int digit = HexValue(static_cast<unsigned char>(data[p]));
                if (digit < 0) FailAt(p);
                unit = unit * 16 + digit;
            }
            units.Unit(static_cast<char16_t>(unit));
            ++p;
            continue;
        }
        case '"':
        case '\'':
        case '/':
        case '\\':
            plain = data[p];
            break;
        case 'b':
            plain = '\b';
            break;
        case 'f':
            plain = '\f';
            break;
        case 'n':
            plain = '\n';
            break;
        case 'r':
            plain = '\r';
            break;
        case 't':
            plain = '\t';
            break;
        default:
            FailAt(p);
        }
        units.Flush();
        out.push_back(plain);
        ++p;
    }
    pos_ = size;
    return false;
}

// Most symbols follow the previous one directly, or after the newline and indentation of pretty
// text, or the one space after a colon: those are taken here without the general scan.
void JsonReader::Next(bool wholeText) {
    const char* data = text_.data();
    const std::size_t size = text_.size();
    std::size_t at = pos_;
    if (at < size) {
        Start start = kStarts[static_cast<unsigned char>(data[at])];
        if (start == Start::White) {
            ++at;
            if (at < size && IsWhite(static_cast<unsigned char>(data[at])))
                at = SkipWhite(data, size, at + 1);
            pos_ = at;
            if (at >= size) return NextScanned(wholeText);
            start = kStarts[static_cast<unsigned char>(data[at])];
        }
        switch (start) {
        case Start::Quote:
            lookahead_ = '"';
            quote_ = '"';
            pos_ = at + 1;
            return;
        case Start::Structural:
            lookahead_ = static_cast<unsigned char>(data[at]);
            pos_ = at + 1;
            return;
        case Start::Number:
            if (!ScanNumber(at)) EndOfText(wholeText);
            return;
        default:
            break;
        }
    }
    NextScanned(wholeText);
}

// After a symbol was taken: scans the one after it. The text may end only after a whole
// top-level value.
void JsonReader::NextScanned(bool wholeText) {
    if (Scan()) return;
    EndOfText(wholeText);
}

QUABB_JSON_APART void JsonReader::EndOfText(bool wholeText) {
    Close();
    if (!wholeText) throw JsonException("Input doesn't evaluate to proper JSON text");
}

void JsonReader::AfterValue() { expect_ = in_array_[depth_] ? Expect::ArrayRest : Expect::ObjectRest; }

bool JsonReader::Open() {
    if (++depth_ > MaxDepth) {
        throw JsonException("Input nests deeper than " + std::to_string(MaxDepth) + " levels");
    }
    const bool array = lookahead_ == '[';
    in_array_[depth_] = array;
    token_ = array ? JsonToken::ArrayStart : JsonToken::ObjectStart;
    expect_ = array ? Expect::ArrayFirst : Expect::ObjectFirst;
    Next(false);
    return true;
}

bool JsonReader::CloseContainer() {
    token_ = in_array_[depth_] ? JsonToken::ArrayEnd : JsonToken::ObjectEnd;
    if (--depth_ == 0) {
        Next(true);
        end_of_json_ = true;
        expect_ = Expect::Text;
        return true;
    }
    Next(false);
    AfterValue();
    return true;
}

bool JsonReader::TakeString(JsonToken kind) {
    if (!ScanText()) {
        Close();
        throw JsonException("Input doesn't evaluate to proper JSON text");
    }
    token_ = kind;
    Next(false);
    if (kind == JsonToken::PropertyName) {
        expect_ = Expect::Colon;
    } else {
        AfterValue();
    }
    return true;
}

bool JsonReader::TakeValue() {
    if (lookahead_ == ParserToken::Number) {
        ProcessNumber();
        Next(false);
        AfterValue();
        return true;
    }
    if (lookahead_ == kQuote) return TakeString(JsonToken::String);
    switch (lookahead_) {
    case '[':
    case '{':
        return Open();
    case ParserToken::True:
    case ParserToken::False:
        token_ = JsonToken::Boolean;
        bool_value_ = lookahead_ == ParserToken::True;
        break;
    case ParserToken::Null:
        token_ = JsonToken::Null;
        break;
    default:
        throw JsonException::InvalidToken(lookahead_);
    }
    Next(false);
    AfterValue();
    return true;
}

QUABB_JSON_FLATTEN bool JsonReader::Read() {
    if (end_of_input_) return false;
    if (end_of_json_) {
        end_of_json_ = false;
        depth_ = 0;
        expect_ = Expect::Text;
    }
    token_ = JsonToken::None;

    if (!read_started_) {
        read_started_ = true;
        if (!Scan()) {
            Close();
            return false;
        }
    }

    // The states met most often are told apart by tests in a row, which predict better than a
    // jump through a table.
    const std::int32_t in = lookahead_;
    if (expect_ == Expect::Colon) {
        if (in != ':') throw JsonException::InvalidToken(in);
        Next(false);
        expect_ = Expect::Value;
        return TakeValue();
    }
    if (expect_ == Expect::ObjectRest) {
        if (in == '}') return CloseContainer();
        if (in != ',') throw JsonException::InvalidToken(in);
        Next(false);
        expect_ = Expect::Name;
        if (lookahead_ != kQuote) throw JsonException::InvalidToken(lookahead_);
        return TakeString(JsonToken::PropertyName);
    }
    if (expect_ == Expect::ArrayRest) {
        if (in == ']') return CloseContainer();
        if (in != ',') throw JsonException::InvalidToken(in);
        Next(false);
        expect_ = Expect::Value;
        return TakeValue();
    }
    return ReadOther(in);
}

bool JsonReader::ReadOther(std::int32_t in) {
    switch (expect_) {
    case Expect::Text:
        if (in != '[' && in != '{') throw JsonException::InvalidToken(in);
        return Open();
    case Expect::Value:
        return TakeValue();
    case Expect::ArrayFirst:
        if (in == ']') return CloseContainer();
        if (!IsValueStart(in)) throw JsonException::InvalidToken(in);
        return TakeValue();
    case Expect::ObjectFirst:
        if (in == '}') return CloseContainer();
        if (in != kQuote) throw JsonException::InvalidToken(in);
        return TakeString(JsonToken::PropertyName);
    case Expect::Name:
        if (in != kQuote) throw JsonException::InvalidToken(in);
        return TakeString(JsonToken::PropertyName);
    case Expect::ArrayRest:
    case Expect::ObjectRest:
    case Expect::Colon:
        break; // taken by Read
    }
    return false;
}

} // namespace WJson
