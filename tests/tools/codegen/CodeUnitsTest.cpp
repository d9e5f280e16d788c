/*
 * Checks the exact text that the code units write, from single variables and comments up to whole
 * switch methods. A unit appends its text to a string the caller passes in, and larger units
 * compile the smaller ones they hold. The indentation is not passed along but kept in the static
 * StringExtension::Indent, which the units raise and lower as they go. Since a failing unit can
 * leave that value raised, the fixture sets it back around each test.
 */
#include "tools/codegen/GeneratorUtility.h"

#include "Engine/reflect/ModuleBuilder.h"
#include "Engine/reflect/Registry.h"
#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/collections/text/StringExtension.h"

#include <gtest/gtest.h>

#include <string>

using namespace Generator;
using Vexo::Extensions::StringExtension;

namespace {

// The indent and the type registry outlive a single test. The indent is cleared on both sides, so
// that a test starts at column zero and leaves nothing behind even when a unit has thrown. The
// registry is reset afterwards because one test registers an enum.
class CodeUnitsTest : public ::testing::Test {
protected:
    void SetUp() override { StringExtension::Indent = 0; }
    void TearDown() override {
        StringExtension::Indent = 0;
        Engine::Reflect::Registry::ResetForTests();
    }

    // Compiles into a new string, so the result holds this unit's text alone. It is written at
    // whatever indent is current, and an exception from the unit passes through to the test.
    static std::string Compiled(const CodeUnit& unit) {
        std::string sb;
        unit.Compile(sb);
        return sb;
    }
    const TypeMetadata& Int = TypeMetadata::Get<int>();
    const TypeMetadata& String = TypeMetadata::Get<std::string>();
};

TEST_F(CodeUnitsTest, VariableWritesTheDefaultOnlyWhenItHasText) {
    // An empty default counts as no default: both leave out the equals sign and the value.
    EXPECT_EQ(Compiled(Variable(Int, "count", "3")), "public static System.Int32 count = 3;\n");
    EXPECT_EQ(Compiled(Variable(Int, "count", "")), "public static System.Int32 count;\n");
    EXPECT_EQ(Compiled(Variable(Int, "count")), "public static System.Int32 count;\n");

    Variable field(String, "label", "\"x\"");
    field.Modifier = "private const";
    // One indent level is four spaces, so level 2 puts eight in front.
    StringExtension::Indent = 2;
    EXPECT_EQ(Compiled(field), "        private const System.String label = \"x\";\n");
}

TEST_F(CodeUnitsTest, ArrayVariableWritesItsInitialiserWhenItHasDefaults) {
    // Default texts are written as they are, so a string value has to bring its own quotes.
    ArrayVariable<std::string> names(
        "names", {DefaultValue<std::string>("\"a\""), DefaultValue<std::string>("\"b\"")});
    EXPECT_EQ(Compiled(names),
              "public static System.String[] names = new System.String[] { \"a\", \"b\" };\n");

    EXPECT_EQ(Compiled(ArrayVariable<std::string>("names")), "public static System.String[] names;\n");
    // An empty list is still an initialiser.
    EXPECT_EQ(Compiled(ArrayVariable<int>("ids", std::vector<DefaultValue<int>>{})),
              "public static System.Int32[] ids = new System.Int32[] {  };\n");
    // A single default value makes a list of one. Its comment follows the value directly, without
    // a space.
    EXPECT_EQ(Compiled(ArrayVariable<int>("ids", DefaultValue<int>(7, GComment("seven")))),
              "public static System.Int32[] ids = new System.Int32[] { 7/*seven*/ };\n");
}

TEST_F(CodeUnitsTest, DefaultValuesUseThePlainTextForm) {
    EXPECT_EQ(Compiled(DefaultValue<float>(1.5f)), "1.5");
    EXPECT_EQ(Compiled(DefaultValue<float>(0.1f)), "0.1") << "seven digits, not the double's noise";
    // A double is written with fifteen significant digits, where a float gets seven.
    EXPECT_EQ(Compiled(DefaultValue<double>(1.0 / 3.0)), "0.333333333333333");
    EXPECT_EQ(Compiled(DefaultValue<int>(-3)), "-3");
    EXPECT_EQ(Compiled(DefaultValue<bool>(true)), "True");
    EXPECT_EQ(Compiled(DefaultValue<bool>(false)), "False");
    EXPECT_EQ(Compiled(DefaultValue<char>('x')), "x") << "a character, not its code";
    EXPECT_EQ(Compiled(DefaultValue<std::string>("plain")), "plain") << "no quotes are added";
    EXPECT_EQ(Compiled(DefaultValue<int>(2, GComment("two"))), "2/*two*/");
}

TEST_F(CodeUnitsTest, UnitThatThrowsLeavesTheIndentRaised) {
    Switch body;
    body.InputParameterName = "index";
    // The null option makes Compile fail halfway, after the opening brace is written and the
    // indent raised.
    body.Options.push_back(nullptr);
    std::string sb;
    EXPECT_THROW(body.Compile(sb), Vexo::NullReferenceError);
    // No step lowers the indent on the way out of the exception, and the text written so far stays
    // in the string. A caller that catches the error has to restore both.
    EXPECT_EQ(GeneratorUtility::Indent(), 1);
    EXPECT_EQ(sb, "switch (index)\n{\n");

    // Starts the second measurement from zero; the level left over from above would otherwise be
    // added to its result.
    StringExtension::Indent = 0;
    GetMethodWithInput definition(std::make_shared<GMethod>("Get", Int),
                                  std::make_shared<Switch>(std::move(body)));
    sb.clear();
    EXPECT_THROW(definition.Compile(sb), Vexo::NullReferenceError);
    // Two levels are open when the option fails: one for the method's body and one for the switch
    // inside it.
    EXPECT_EQ(GeneratorUtility::Indent(), 2);
}

TEST_F(CodeUnitsTest, MethodWritesItsCommentUnindentedOnTheLineBefore) {
    EXPECT_EQ(Compiled(GMethod("Reset", Int)), "public static System.Int32 Reset()\n");

    GMethod method("Lookup", String,
                   std::vector<Parameter>{Parameter(Int, "index"), Parameter(String, "key", "k")});
    method.Comment = GComment("finds a value");
    method.Modifier = "internal";
    // With the indent at 1 only the signature moves in by four spaces; the comment line above it
    // starts at column zero.
    StringExtension::Indent = 1;
    EXPECT_EQ(Compiled(method),
              "/*finds a value*/\n"
              "    internal System.String Lookup(System.Int32 index, System.String key/*k*/)\n");
}

TEST_F(CodeUnitsTest, SwitchMethodMatchesTheGeneratedLayout) {
    auto option = std::make_shared<SwitchOptionReturn>();
    option->Condition = "0";
    // The return kind of option adds the keyword and the semicolon itself, so the body "5" comes
    // out as "return 5;".
    option->Body = "5";
    auto body = std::make_shared<Switch>();
    body->InputParameterName = "index";
    body->Options.push_back(option);
    // The default is not written as a case. It becomes a return statement after the closing brace
    // of the switch, reached when no case has returned.
    body->DefaultReturnValue = "0";
    GetMethodWithInput definition(std::make_shared<GMethod>("GetValue", Int, Parameter(Int, "index")), body);

    std::string sb;
    GeneratorUtility::GetMethodWithInput(sb, definition);
    EXPECT_EQ(sb, "public static System.Int32 GetValue(System.Int32 index)\n"
                  "{\n"
                  "    switch (index)\n"
                  "    {\n"
                  "        case 0:\n"
                  "            return 5;\n"
                  "    }\n"
                  "    return 0;\n"
                  "}\n");
    // A unit that completes lowers the indent as often as it raised it, so the next one starts at
    // the same level.
    EXPECT_EQ(GeneratorUtility::Indent(), 0);
}

TEST_F(CodeUnitsTest, PlainSwitchOptionWritesItsBodyAsAStatement) {
    auto option = std::make_shared<SwitchOption>();
    option->Condition = "Kind.A";
    // Unlike the return kind, this option copies its body unchanged, so the text must be a
    // complete statement with its semicolon.
    option->Body = "break;";
    Switch body;
    body.InputParameterName = "kind";
    body.Options.push_back(option);
    body.DefaultReturnValue = "null";
    EXPECT_EQ(Compiled(body), "switch (kind)\n{\n    case Kind.A:\n        break;\n}\nreturn null;\n");
}

TEST_F(CodeUnitsTest, SwitchMethodWithoutAPartNamesTheMissingUnit) {
    auto body = std::make_shared<Switch>();
    auto method = std::make_shared<GMethod>("Get", Int);
    struct Case {
        GetMethodWithInput definition;
        const char* message;
    };
    const Case cases[] = {
        {GetMethodWithInput(nullptr, body), "Parameter with type : Generator.GMethod is null!"},
        {GetMethodWithInput(method, nullptr), "Parameter with type : Generator.Switch is null!"},
    };
    for (const Case& c : cases) {
        std::string sb;
        try {
            GeneratorUtility::GetMethodWithInput(sb, c.definition);
            // Reached only if nothing was thrown. An exception of a type other than runtime_error
            // is not caught below and fails the test as well.
            ADD_FAILURE() << "no failure for " << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(sb, "") << "nothing is written before the check";
    }
}

TEST_F(CodeUnitsTest, ErrorIfNullPassesAUnitThatIsThere) {
    // A method built without a name or type still passes, so the check is about the pointer and
    // not about what the unit holds.
    const GMethod method;
    EXPECT_NO_THROW(GeneratorUtility::ErrorIfNull(&method));
}

TEST_F(CodeUnitsTest, UnitWithoutATypeFailsAsANullReference) {
    EXPECT_THROW(Compiled(Variable()), Vexo::NullReferenceError);
    EXPECT_THROW(Compiled(Parameter()), Vexo::NullReferenceError);
}

enum class Shade { Light = 1, Dark = 2 };

TEST_F(CodeUnitsTest, CommentsTakeTheTextFormOfAnyValue) {
    // Registering the enum gives its values names. That is why the comment below reads "Dark" and
    // not the number 2.
    Engine::Reflect::Registry::RegisterModule("ShadeModule", [](Engine::Reflect::ModuleBuilder& m) {
        m.Enum<Shade>("Shade").Value("Light", Shade::Light).Value("Dark", Shade::Dark);
    });
    EXPECT_EQ(GComment(Shade::Dark).Comment, "Dark");
    EXPECT_EQ(GComment(42).Comment, "42");
    // Relies on the implicit conversion from a string literal, which lets callers pass plain text
    // where a comment is expected.
    const GComment converted = "note";
    EXPECT_EQ(Compiled(converted), "/*note*/");

    std::string sb;
    // Without a comment nothing is written, not even the line break, so the output does not gain
    // an empty line.
    GCommentExtension::CompileIfValidWithNewLine(std::nullopt, sb);
    EXPECT_EQ(sb, "");
    GCommentExtension::CompileIfValidWithNewLine(GComment("c"), sb);
    EXPECT_EQ(sb, "/*c*/\n");
}

TEST_F(CodeUnitsTest, SeparatorGoesBetweenItemsOnly) {
    std::string sb;
    for (int i = 0; i < 3; ++i) {
        // Called before each item with its index. Index 0 adds nothing, so no separator has to be
        // removed at the end.
        GeneratorExtension::AddSeparatorIfNeeded(sb, i);
        sb += std::to_string(i);
    }
    EXPECT_EQ(sb, "0, 1, 2");
}

} // namespace
