/*
 * Writes the code units out as C#-style source by appending to one string. Larger units call
 * Compile on the units they hold, so the text comes out in the order of those calls: a method
 * header, then its braces, then the switch with its options. Nesting depth lives in
 * StringExtension::Indent, a counter shared by the indented appenders, so each unit that raises it
 * lowers it again before it returns.
 */
#include "CodeUnits.h"

#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/collections/text/StringBuilderExtension.h"
#include "ExternalShared/collections/text/StringExtension.h"
#include "GeneratorUtility.h"

using Vexo::Extensions::StringBuilderExtension;
using Vexo::Extensions::StringExtension;

namespace Generator {

namespace Detail {

const TypeMetadata& Require(const TypeMetadata* type) {
    if (type == nullptr) throw Vexo::NullReferenceError();
    return *type;
}

// With the values 1 and 2 the line reads "public static T[] Name = new T[] { 1, 2 };". A null list
// leaves out the initialiser, while an empty one still writes "new T[]" with empty braces.
void CompileArrayVariable(std::string& sb, const std::string& modifier, const TypeMetadata* type,
                          const std::string& name, const std::vector<const CodeUnit*>* values) {
    // Resolved before anything is appended, so an unset type throws with the text still unchanged.
    const std::string element = Require(type).FullName();
    StringBuilderExtension::IndentAppend(sb, modifier);
    sb.append(" ").append(element).append("[] ").append(name);
    if (values != nullptr) {
        sb.append(" = new ").append(element).append("[] { ");
        for (std::size_t i = 0; i < values->size(); ++i) {
            GeneratorExtension::AddSeparatorIfNeeded(sb, static_cast<int>(i));
            (*values)[i]->Compile(sb);
        }
        sb.append(" }");
    }
    StringBuilderExtension::AppendLineUnix(sb, ";");
}

} // namespace Detail

// Adds no line break, which lets the same comment stand inline after a parameter or on a line of
// its own; the caller decides.
void GComment::Compile(std::string& sb) const { sb.append("/*").append(Comment).append("*/"); }

void Parameter::Compile(std::string& sb) const {
    sb.append(Detail::Require(Type).FullName()).append(" ").append(Name);
    GCommentExtension::CompileIfValid(Comment, sb);
}

// Writes only the header line. GetMethodWithInput adds the braces and the body after it.
void GMethod::Compile(std::string& sb) const {
    GCommentExtension::CompileIfValidWithNewLine(Comment, sb);
    StringBuilderExtension::IndentAppend(sb, Modifier);
    sb.append(" ").append(Detail::Require(ReturnType).FullName()).append(" ").append(MethodName).append("(");
    if (InputParameters) {
        for (std::size_t i = 0; i < InputParameters->size(); ++i) {
            GeneratorExtension::AddSeparatorIfNeeded(sb, static_cast<int>(i));
            (*InputParameters)[i].Compile(sb);
        }
    }
    StringBuilderExtension::AppendLineUnix(sb, ")");
}

void Variable::Compile(std::string& sb) const {
    StringBuilderExtension::IndentAppend(sb, Modifier);
    sb.append(" ").append(Detail::Require(Type).FullName()).append(" ").append(Name);
    // An empty default counts as none, otherwise the line would end in a bare " = ;".
    if (DefaultValue && !DefaultValue->empty()) sb.append(" = ").append(*DefaultValue);
    StringBuilderExtension::AppendLineUnix(sb, ";");
}

void SwitchOption::Compile(std::string& sb) const {
    StringBuilderExtension::IndentAppendLineUnix(sb, "case " + Condition + ":");
    ++StringExtension::Indent;
    // The body is written as given and no break is added, so it has to hold whatever statement
    // leaves the case.
    StringBuilderExtension::IndentAppendLineUnix(sb, Body);
    --StringExtension::Indent;
}

void SwitchOptionReturn::Compile(std::string& sb) const {
    StringBuilderExtension::IndentAppendLineUnix(sb, "case " + Condition + ":");
    ++StringExtension::Indent;
    StringBuilderExtension::IndentAppendLineUnix(sb, "return " + Body + ";");
    --StringExtension::Indent;
}

void Switch::Compile(std::string& sb) const {
    StringBuilderExtension::IndentAppendLineUnix(sb, "switch (" + InputParameterName + ")");
    StringBuilderExtension::IndentAppendLineUnix(sb, "{");
    ++StringExtension::Indent;
    for (const auto& option : Options) {
        if (!option) throw Vexo::NullReferenceError();
        option->Compile(sb);
    }
    --StringExtension::Indent;
    StringBuilderExtension::IndentAppendLineUnix(sb, "}");
    // The fallback follows the closing brace instead of sitting in a default label, so it is
    // reached by inputs for which no case returned. The unit thus writes two statements and
    // belongs inside a method body.
    StringBuilderExtension::IndentAppendLineUnix(sb, "return " + DefaultReturnValue + ";");
}

void GetMethodWithInput::Compile(std::string& sb) const {
    // Both parts are checked before the first append, so a missing one throws without leaving half
    // a method in the text.
    GeneratorUtility::ErrorIfNull(Method);
    GeneratorUtility::ErrorIfNull(Switch);
    Method->Compile(sb);
    StringBuilderExtension::IndentAppendLineUnix(sb, "{");
    ++StringExtension::Indent;
    Switch->Compile(sb);
    --StringExtension::Indent;
    StringBuilderExtension::IndentAppendLineUnix(sb, "}");
}

} // namespace Generator
