#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
struct Vector2;
struct Vector3;
struct Vector4;
struct Quaternion;
struct Rect;
struct Color;
} // namespace Engine

namespace WJson {

struct CompactForm;

enum class Condition { InArray = 0, InObject = 1, NotAProperty = 2, Property = 3, Value = 4 };

struct WriterContext {
    int Count = 0;               // values and names written at this level
    bool ExpectingValue = false; // a name was written and its value is due
    bool InArray = false;
    bool InObject = false;
};

// Validating, optionally indented JSON text writer. Strings are escaped to plain ASCII
// (everything outside 32..126 as upper-case \u escapes of its UTF-16 units); non-finite
// numbers are written as the quoted texts "NaN", "Infinity" and "-Infinity" so the reader
// takes back whatever was written.
class JsonWriter {
public:
    // Public switch kept for callers that toggle it; the writer itself never reads it.
    static inline bool Test = false;

    // Writes into its own text; ToString returns it.
    JsonWriter();
    // Appends to the caller's text; ToString then returns the empty string.
    explicit JsonWriter(std::string& builder);
    // Writes to a stream; null is an std::invalid_argument naming "writer".
    explicit JsonWriter(std::ostream* writer);

    int IndentValue() const { return indent_value_; }
    // Rescales the current indentation to the new step.
    void IndentValue(int value);
    bool PrettyPrint() const { return pretty_print_; }
    void PrettyPrint(bool value) { pretty_print_ = value; }
    bool Validate() const { return validate_; }
    void Validate(bool value) { validate_ = value; }
    int Indentation() const { return indentation_; }
    void Indentation(int value) { indentation_ = value; }

    // Ready for a new top-level value; `escape` wraps every string in backslash-quote.
    void Reset(bool escape = false);
    std::string ToString() const { return own_ ? own_text_ : std::string(); }
    // The own text without a copy (empty for the other sinks).
    const std::string& Text() const { return own_text_; }

    void WriteArrayStart();
    void WriteArrayEnd();
    void WriteObjectStart();
    void WriteObjectEnd();
    void WritePropertyName(std::string_view name);

    void Write(bool value);
    void Write(std::int32_t value);
    void Write(std::int64_t value);
    void Write(std::uint64_t value);
    void Write(float value);
    void Write(double value);
    void Write(std::string_view value);
    void Write(const char* value) { Write(std::string_view(value)); }
    // The null literal where a string is due.
    void WriteNull();
    void Write(const Engine::Vector2& value);
    void Write(const Engine::Vector3& value);
    void Write(const Engine::Vector4& value);
    void Write(const Engine::Quaternion& value);
    void Write(const Engine::Rect& value);
    void Write(const Engine::Color& value);

private:
    void Init();
    void DoValidation(Condition cond);
    void PutNewline(bool add_comma = true);
    void Put(std::string_view text) {
        if (pretty_print_) PutIndent();
        Raw(text);
    }
    void PutIndent();
    void PutString(std::string_view text);
    void Indent();
    void Unindent();
    void Raw(std::string_view text) {
        if (stream_ != nullptr) {
            RawToStream(text);
        } else {
            out_->append(text);
        }
    }
    void Raw(char c) {
        if (stream_ != nullptr) {
            RawToStream(std::string_view(&c, 1));
        } else {
            out_->push_back(c);
        }
    }
    void RawToStream(std::string_view text);
    void PutScalar(std::string_view text);
    template <class F> void PutNumber(F value);
    void PopContext();
    void WriteCompact(const CompactForm& form);

    std::string own_text_;
    bool own_ = false;
    std::string* out_ = nullptr;
    std::ostream* stream_ = nullptr;
    std::vector<WriterContext> ctx_stack_;
    bool has_reached_end_ = false;
    bool escape_strings_ = false;
    int indent_value_ = 1;
    int indentation_ = 0;
    bool pretty_print_ = false;
    bool validate_ = true;
    std::string scratch_;
};

} // namespace WJson
