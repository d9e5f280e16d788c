/*
 * Checks that the append helpers put the right indentation and line endings onto the end of a
 * string. One test runs a table of lambdas, each making one call on a string that already holds
 * text; the other builds a nested block in one string while the indent level changes between
 * calls. Both depend on StringExtension::Indent, a static level that the helpers read, so each
 * test sets it before its first append.
 */
#include "ExternalShared/collections/text/StringBuilderExtension.h"
#include "Engine/HostTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using Vexo::Extensions::StringBuilderExtension;
using Vexo::Extensions::StringExtension;

namespace {

class StringBuilderExtensionTest : public HostTests::HostTest {
protected:
    std::string sb;
};

} // namespace

TEST_F(StringBuilderExtensionTest, LineEndsAndIndentation) {
    StringExtension::Indent = 1;
    struct Case {
        const char* name;
        std::function<void(std::string&)> append;
        const char* expected;
    };
    // The five-argument AppendLine...Format rows expect an indent although their names lack the
    // Indent prefix; the four-argument row expects none. With 1 to 5 as arguments, "{4}{0}" gives
    // "51" after the four spaces.
    const Case cases[] = {
        {"IndentAppend", [](std::string& s) { StringBuilderExtension::IndentAppend(s, "v"); }, "    v"},
        {"AppendLineWindows()", [](std::string& s) { StringBuilderExtension::AppendLineWindows(s); }, "\r\n"},
        {"AppendLineWindows", [](std::string& s) { StringBuilderExtension::AppendLineWindows(s, "v"); },
         "v\r\n"},
        {"IndentAppendLineWindows",
         [](std::string& s) { StringBuilderExtension::IndentAppendLineWindows(s, "v"); }, "    v\r\n"},
        {"AppendLineUnix()", [](std::string& s) { StringBuilderExtension::AppendLineUnix(s); }, "\n"},
        {"AppendLineUnix", [](std::string& s) { StringBuilderExtension::AppendLineUnix(s, "v"); }, "v\n"},
        {"IndentAppendLineUnix", [](std::string& s) { StringBuilderExtension::IndentAppendLineUnix(s, "v"); },
         "    v\n"},
        {"AppendLineWindowsFormat 1",
         [](std::string& s) { StringBuilderExtension::AppendLineWindowsFormat(s, "{0}={1}", "a", 2); },
         "a=2\r\n"},
        {"AppendLineUnixFormat 4",
         [](std::string& s) { StringBuilderExtension::AppendLineUnixFormat(s, "{0}{1}{2}{3}", 1, 2, 3, 4); },
         "1234\n"},
        {"AppendLineUnixFormat 5 indents",
         [](std::string& s) { StringBuilderExtension::AppendLineUnixFormat(s, "{4}{0}", 1, 2, 3, 4, 5); },
         "    51\n"},
        {"AppendLineWindowsFormat 5 indents",
         [](std::string& s) { StringBuilderExtension::AppendLineWindowsFormat(s, "{4}", 1, 2, 3, 4, 5); },
         "    5\r\n"},
        {"IndentAppendLineUnixFormat 6",
         [](std::string& s) {
             StringBuilderExtension::IndentAppendLineUnixFormat(s, "{5}{0:F1}", 1.5f, 2, 3, 4, 5, "z");
         },
         "    z1.5\n"},
        {"IndentAppendLineWindowsFormat 1",
         [](std::string& s) { StringBuilderExtension::IndentAppendLineWindowsFormat(s, "x{0}", 7); },
         "    x7\r\n"},
    };
    for (const Case& c : cases) {
        // The leading ">" shows that the helpers append: one that assigned to the string or
        // cleared it would lose the mark.
        std::string s = ">";
        c.append(s);
        EXPECT_EQ(s, std::string(">") + c.expected) << c.name;
    }
}

TEST_F(StringBuilderExtensionTest, IndentIsReadAtEachCallAndAppendsChain) {
    StringExtension::Indent = 1;
    StringBuilderExtension::IndentAppendLineUnix(sb, "class A {");
    // Level 2 gives x; and y; eight spaces. The decrement below has to match, or the closing brace
    // would not line up with its opening line.
    ++StringExtension::Indent;
    // The inner call runs first and returns the string it wrote to, so y; lands in sb after x;. If
    // it returned a copy, y; would be missing from sb.
    StringBuilderExtension::IndentAppendLineUnix(StringBuilderExtension::IndentAppendLineUnix(sb, "x;"),
                                                 "y;");
    --StringExtension::Indent;
    StringBuilderExtension::IndentAppendLineUnix(sb, "}");
    EXPECT_EQ(sb, "    class A {\n        x;\n        y;\n    }\n");
}
