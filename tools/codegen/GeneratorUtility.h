#pragma once

#include "CodeUnits.h"
#include "TypeExtension.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace Generator {

// Registers the code units with the type registry (module "Codegen") unless that module is
// there already, so failures can name the unit's type.
void EnsureCodeUnitsRegistered();

class GeneratorUtility {
public:
    // The indentation level of the indented appenders.
    static int Indent();
    static void Indent(int level);

    static void GetMethodWithInput(std::string& sb, const Generator::GetMethodWithInput& definition);

    template <class T> static void ErrorIfNull(const T* unit) {
        if (unit != nullptr) return;
        EnsureCodeUnitsRegistered();
        throw std::runtime_error("Parameter with type : " + TypeExtension::FullNameSafe<T>() + " is null!");
    }
    template <class T> static void ErrorIfNull(const std::shared_ptr<T>& unit) { ErrorIfNull(unit.get()); }
};

class GeneratorExtension {
public:
    // ", " before every item but the first.
    static void AddSeparatorIfNeeded(std::string& sb, int index) {
        if (index > 0) sb += ", ";
    }
};

class GCommentExtension {
public:
    static void CompileIfValid(const std::optional<GComment>& comment, std::string& sb) {
        if (comment) comment->Compile(sb);
    }
    static void CompileIfValidWithNewLine(const std::optional<GComment>& comment, std::string& sb);
};

} // namespace Generator
