/*
 * Gives the generator its entry points: it describes the code unit classes to the type registry,
 * exposes the indentation level and starts the writing of a whole method. Registration happens on
 * demand, when ErrorIfNull needs a type's name for its message.
 */
#include "GeneratorUtility.h"

#include "Engine/reflect/ModuleBuilder.h"
#include "Engine/reflect/Registry.h"
#include "ExternalShared/collections/text/StringBuilderExtension.h"
#include "ExternalShared/collections/text/StringExtension.h"

namespace Generator {

namespace {

constexpr const char* kModuleName = "Codegen";

void RegisterCodeUnits(Engine::Reflect::ModuleBuilder& m) {
    // Base classes come ahead of the classes that name them as their base; keep that order when
    // adding a unit.
    m.Class<CodeUnit>("CodeUnit", "Generator").Abstract();
    m.Class<GComment>("GComment", "Generator").Base<CodeUnit>();
    m.Class<Parameter>("Parameter", "Generator").Base<CodeUnit>();
    m.Class<GMethod>("GMethod", "Generator").Base<CodeUnit>();
    m.Class<Variable>("Variable", "Generator").Base<CodeUnit>();
    m.Class<SwitchOption>("SwitchOption", "Generator").Base<CodeUnit>();
    m.Class<SwitchOptionReturn>("SwitchOptionReturn", "Generator").Base<SwitchOption>();
    m.Class<Generator::Switch>("Switch", "Generator").Base<CodeUnit>();
    m.Class<Generator::GetMethodWithInput>("GetMethodWithInput", "Generator").Base<CodeUnit>();
}

} // namespace

void EnsureCodeUnitsRegistered() {
    // The look-up makes repeated calls harmless, as ErrorIfNull comes through here on each
    // failure.
    if (Engine::Reflect::Registry::FindModule(kModuleName) == nullptr) {
        Engine::Reflect::Registry::RegisterModule(kModuleName, &RegisterCodeUnits);
    }
}

int GeneratorUtility::Indent() { return Vexo::Extensions::StringExtension::Indent; }

// This sets the one counter the units themselves raise and lower, so a new level applies to
// whatever is compiled next.
void GeneratorUtility::Indent(int level) { Vexo::Extensions::StringExtension::Indent = level; }

// Within this class the plain name means this method, hence the qualified parameter type.
void GeneratorUtility::GetMethodWithInput(std::string& sb, const Generator::GetMethodWithInput& definition) {
    definition.Compile(sb);
}

void GCommentExtension::CompileIfValidWithNewLine(const std::optional<GComment>& comment, std::string& sb) {
    // Without a comment the line break is skipped too, so an uncommented method gets no blank line
    // above it.
    if (!comment) return;
    comment->Compile(sb);
    Vexo::Extensions::StringBuilderExtension::AppendLineUnix(sb);
}

} // namespace Generator
