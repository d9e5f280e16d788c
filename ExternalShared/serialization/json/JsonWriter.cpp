/*
 * Writes JSON step by step to a text or a stream, with a stack that holds one context per open
 * container above a base context for the top level. Public writes share one order: DoValidation
 * counts the item and checks that it fits, PutNewline adds the comma and line break the count
 * calls for, and then the item's characters go out. Opening a container pushes a context and
 * closing it pops one; the return to the base context marks the text as complete. With validation
 * on, a misplaced call throws a JsonException before any character of its item is written.
 */
#include "ExternalShared/serialization/json/JsonWriter.h"

#include "Engine/core/NumberFormat.h"
#include "ExternalShared/collections/text/IntExtension.h"
#include "ExternalShared/serialization/json/JsonCompactForm.h"
#include "ExternalShared/serialization/json/JsonEscape.h"
#include "ExternalShared/serialization/json/JsonException.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <stdexcept>

namespace WJson {

namespace {

// The general format (7 significant digits for floats, 15 for doubles). Where the shortest
// round-trip text has no more digits than that and the value needs no exponent, the two are the
// same text, and the shortest one is much cheaper to make.
template <class F> void AppendGeneral(std::string& out, F value) {
    constexpr int precision = std::is_same_v<F, float> ? 7 : 15;
    constexpr F upper = std::is_same_v<F, float> ? F(1e7) : F(1e15);
    const F magnitude = std::fabs(value);
    // Fixed notation is tried only from 1e-4 up to, but not including, 1e7 for floats or 1e15 for
    // doubles, which also keeps the result well inside the 64-character buffer.
    if (value == 0 || (magnitude >= F(1e-4) && magnitude < upper)) {
        char buffer[64];
        const auto [end, error] =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        if (error == std::errc()) {
            int first = -1;
            int last = -1;
            int position = 0;
            // first and last are the positions of the outermost non-zero digits, so leading and
            // trailing zeros do not count as significant. In 0.05 both are 2 and the text is
            // taken. The double 0.30000000000000004 has them at 1 and 17, a distance of 16, and
            // goes to the general format.
            for (const char* c = buffer; c != end; ++c) {
                if (*c < '0' || *c > '9') continue;
                if (*c != '0') {
                    if (first < 0) first = position;
                    last = position;
                }
                ++position;
            }
            if (first < 0 || last - first < precision) {
                out.append(buffer, end);
                return;
            }
        }
    }
    Engine::NumberFormat::AppendTo(out, value);
}

// Non-finite values quoted, so the reader takes them back as text.
template <class F> void AppendNumber(std::string& out, F value) {
    if (std::isnan(value)) {
        out += "\"NaN\"";
    } else if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    } else {
        AppendGeneral(out, value);
    }
}

} // namespace

JsonWriter::JsonWriter() : own_(true), out_(&own_text_) { Init(); }

JsonWriter::JsonWriter(std::string& builder) : out_(&builder) { Init(); }

JsonWriter::JsonWriter(std::ostream* writer) : stream_(writer) {
    if (writer == nullptr) throw std::invalid_argument("'writer' must not be null.");
    Init();
}

void JsonWriter::Init() {
    ctx_stack_.clear();
    // The base context stays at the bottom of the stack, so back() is valid in every later call,
    // also outside any container.
    ctx_stack_.emplace_back();
}

void JsonWriter::IndentValue(int value) {
    if (value <= 0 || indent_value_ <= 0) {
        indent_value_ = value;
        return;
    }
    // The division gives the number of levels: an indentation of 4 at step 2 is two levels, so a
    // new step of 3 makes it 6. The test above keeps the divisor from being zero.
    indentation_ = (indentation_ / indent_value_) * value;
    indent_value_ = value;
}

void JsonWriter::Reset(bool escape) {
    has_reached_end_ = false;
    escape_strings_ = escape;
    Init();
    if (own_) own_text_.clear();
}

void JsonWriter::RawToStream(std::string_view text) {
    stream_->write(text.data(), static_cast<std::streamsize>(text.size()));
}

void JsonWriter::DoValidation(Condition cond) {
    WriterContext& context = ctx_stack_.back();
    // A property counts once, at its name; its value finds ExpectingValue set and adds nothing.
    // The count comes before the validate_ test because PutNewline needs it for commas even with
    // validation off.
    if (!context.ExpectingValue) ++context.Count;
    if (!validate_) return;
    if (has_reached_end_) throw JsonException("A complete JSON symbol has already been written");
    switch (cond) {
    case Condition::InArray:
        if (!context.InArray) throw JsonException("Can't close an array here");
        break;
    case Condition::InObject:
        if (!context.InObject || context.ExpectingValue) throw JsonException("Can't close an object here");
        break;
    // A container may start at the top level, where neither flag is set. A scalar may not: the
    // Value case asks for an array or a property whose value is due.
    case Condition::NotAProperty:
        if (context.InObject && !context.ExpectingValue) throw JsonException("Expected a property");
        break;
    case Condition::Property:
        if (!context.InObject || context.ExpectingValue) throw JsonException("Can't add a property here");
        break;
    case Condition::Value:
        if (!context.InArray && (!context.InObject || !context.ExpectingValue)) {
            throw JsonException("Can't add a value here");
        }
        break;
    }
}

void JsonWriter::PutNewline(bool add_comma) {
    const WriterContext& context = ctx_stack_.back();
    // The current item is already counted, so the first sees 1 and gets no comma, the second sees
    // 2 and does. A property's value follows its name with neither comma nor line break.
    if (add_comma && !context.ExpectingValue && context.Count > 1) Raw(',');
    if (pretty_print_ && !context.ExpectingValue) Raw('\n');
}

void JsonWriter::PutIndent() {
    if (!ctx_stack_.back().ExpectingValue && indentation_ > 0) {
        if (stream_ != nullptr) {
            for (int i = 0; i < indentation_; ++i)
                Raw(' ');
        } else {
            out_->append(static_cast<std::size_t>(indentation_), ' ');
        }
    }
}

void JsonWriter::Indent() {
    if (pretty_print_) indentation_ += indent_value_;
}

void JsonWriter::Unindent() {
    if (pretty_print_) indentation_ -= indent_value_;
}

void JsonWriter::PutString(std::string_view text) {
    if (pretty_print_) PutIndent();
    if (stream_ == nullptr) {
        // The text sink's own appends, without asking for the stream at every piece.
        std::string& out = *out_;
        if (escape_strings_) out.push_back('\\');
        out.push_back('"');
        EscapeJsonString(text, [&out](std::string_view piece) { out.append(piece); });
        if (escape_strings_) out.push_back('\\');
        out.push_back('"');
        return;
    }
    if (escape_strings_) Raw('\\');
    Raw('"');
    EscapeJsonString(text, [this](std::string_view piece) { Raw(piece); });
    if (escape_strings_) Raw('\\');
    Raw('"');
}

void JsonWriter::PopContext() {
    ctx_stack_.pop_back();
    if (ctx_stack_.size() == 1) {
        has_reached_end_ = true;
    } else {
        ctx_stack_.back().ExpectingValue = false;
    }
}

void JsonWriter::WriteArrayStart() {
    DoValidation(Condition::NotAProperty);
    PutNewline();
    // The bracket goes out before the push so that PutIndent sees the parent: after a name,
    // ExpectingValue is still set there and no indentation comes between name and bracket.
    Put("[");
    WriterContext context;
    context.InArray = true;
    ctx_stack_.push_back(context);
    Indent();
}

void JsonWriter::WriteArrayEnd() {
    DoValidation(Condition::InArray);
    PutNewline(false);
    // The pop must precede Put: it clears the parent's ExpectingValue, without which the bracket
    // closing a property's value would get no indentation. With validation off, a surplus end
    // finds only the base context, which has to stay.
    if (ctx_stack_.size() > 1) PopContext();
    Unindent();
    Put("]");
}

void JsonWriter::WriteObjectStart() {
    DoValidation(Condition::NotAProperty);
    PutNewline();
    Put("{");
    WriterContext context;
    context.InObject = true;
    ctx_stack_.push_back(context);
    Indent();
}

void JsonWriter::WriteObjectEnd() {
    DoValidation(Condition::InObject);
    PutNewline(false);
    if (ctx_stack_.size() > 1) PopContext();
    Unindent();
    Put("}");
}

void JsonWriter::WritePropertyName(std::string_view name) {
    DoValidation(Condition::Property);
    PutNewline();
    PutString(name);
    Raw(pretty_print_ ? std::string_view(": ") : std::string_view(":"));
    // Set only after the name is out, since PutNewline and PutIndent do nothing while it is true.
    ctx_stack_.back().ExpectingValue = true;
}

void JsonWriter::PutScalar(std::string_view text) {
    DoValidation(Condition::Value);
    PutNewline();
    Put(text);
    ctx_stack_.back().ExpectingValue = false;
}

void JsonWriter::Write(bool value) { PutScalar(value ? "true" : "false"); }

void JsonWriter::Write(std::int32_t value) { PutScalar(Vexo::Extensions::IntExtension::ToStringFast(value)); }

void JsonWriter::Write(std::int64_t value) {
    char buffer[24];
    // The longest value, -9223372036854775808, has 20 characters, so the buffer suffices. to_chars
    // adds no terminating zero; the length comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    PutScalar(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

void JsonWriter::Write(std::uint64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    PutScalar(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

template <class F> void JsonWriter::PutNumber(F value) {
    if (stream_ != nullptr) {
        scratch_.clear();
        AppendNumber(scratch_, value);
        PutScalar(scratch_);
        return;
    }
    // A text sink takes the digits in place, without the copy through the scratch text.
    DoValidation(Condition::Value);
    PutNewline();
    if (pretty_print_) PutIndent();
    AppendNumber(*out_, value);
    ctx_stack_.back().ExpectingValue = false;
}

void JsonWriter::Write(float value) { PutNumber(value); }

void JsonWriter::Write(double value) { PutNumber(value); }

void JsonWriter::Write(std::string_view value) {
    DoValidation(Condition::Value);
    PutNewline();
    PutString(value);
    ctx_stack_.back().ExpectingValue = false;
}

void JsonWriter::WriteNull() { PutScalar("null"); }

void JsonWriter::WriteCompact(const CompactForm& form) {
    DoValidation(Condition::Value);
    PutNewline();
    // scratch_ is shared with PutNumber, so each use clears it first. AppendNumber as the
    // component format quotes non-finite components just like plain numbers.
    scratch_.clear();
    AppendCompact(scratch_, form, [](std::string& out, float value) { AppendNumber(out, value); });
    Raw(scratch_);
    ctx_stack_.back().ExpectingValue = false;
}

void JsonWriter::Write(const Engine::Vector2& value) { WriteCompact(CompactOf(value)); }
void JsonWriter::Write(const Engine::Vector3& value) { WriteCompact(CompactOf(value)); }
void JsonWriter::Write(const Engine::Vector4& value) { WriteCompact(CompactOf(value)); }
void JsonWriter::Write(const Engine::Quaternion& value) { WriteCompact(CompactOf(value)); }
void JsonWriter::Write(const Engine::Rect& value) { WriteCompact(CompactOf(value)); }
void JsonWriter::Write(const Engine::Color& value) { WriteCompact(CompactOf(value)); }

} // namespace WJson
