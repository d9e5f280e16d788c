#pragma once

#include "Engine/reflect/Registry.h"
#include "Engine/reflect/TypeInfo.h"
#include "ExternalShared/serialization/DirectoryHelper.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Where a code module's sources live in the project, for the editor tools.
enum class AssemblyGroupType : std::int32_t {
    Unspecified = 0,
    External = 1,
    ExternalEditor = 2,
    LocalPlugins = 3,
    LocalPluginsEditor = 4,
    Local = 5,
    LocalEditor = 6,
};

class AssemblyGroupTypeHelper {
public:
    static std::string ToPath(AssemblyGroupType group);
    // External for names with "External" or "TarvoEngine", else Local; logs "<name> <group>".
    static AssemblyGroupType ToAssemblyGroupType(std::string_view assemblyName);
    static const char* Name(AssemblyGroupType group);
};

// Walks the registered code modules and their types for the run-time searches of the
// framework: every search goes module by module in registration order and, inside a module,
// in declaration order; single-result searches return the first hit. Module lists are taken
// once, on first use, and never refreshed.
class AssemblyTypeResolver {
public:
    using Module = Engine::Reflect::Module;
    using TypeInfo = Engine::Reflect::TypeInfo;
    using Modules = std::vector<const Module*>;
    using Predicate = std::function<bool(const TypeInfo&)>;

    static constexpr const char* NAME_EXTERNAL_SHARED = "ExternalShared";
    static constexpr const char* NAME_LOCAL_DLL_START = "Assembly";
    static constexpr const char* NAME_EXTERNAL_ANDROID = "ExternalAndroid";
    // The game's own modules and the debug console, as the start-up code registers them.
    static constexpr const char* NAME_GAME = "Assembly-Scripts";
    static constexpr const char* NAME_GAME_FIRSTPASS = "Assembly-Scripts-firstpass";
    static constexpr const char* NAME_DEBUG_CONSOLE = "DebugConsole";

    // One project module-definition file.
    struct AssemblyDefInfo {
        Vexo::Helpers::FileEntry Info; // the file itself
        std::string FileName;     // file name without extension = the module's name
        std::string AbsolutePath; // folder of the file, "\" turned into "/"
        std::string RelativePath; // that folder without the project folder, with a trailing "/"
    };

    // The fragments that make a module a core module (plain substring test on its name).
    // Changing them has an effect only before the first call of CoreAssemblies.
    static std::vector<std::string> CoreAssembliesNames;

    static const Modules& Assemblies();
    static const Modules& CoreAssemblies();
    // The module's types in declaration order, cached per module; a module whose
    // registration failed has none.
    static const std::vector<const TypeInfo*>& TryToGetTypes(const Module& module);

    // `assemblies` null means every registered module.
    static const TypeInfo* ResolveClassByType(const Predicate& predicate,
                                              const Modules* assemblies = nullptr);
    static const TypeInfo* ResolveClassByType(const Predicate& predicate, const Module& module);
    static std::vector<const TypeInfo*> ResolveClassesByType(const Predicate& predicate,
                                                             const Modules* assemblies = nullptr);
    static std::vector<const TypeInfo*> ResolveClassesByType(const Predicate& predicate,
                                                             const Module& module);
    // Every type that is not generic, not an interface and can be assigned to `interfaceType`;
    // abstract classes included.
    static std::vector<const TypeInfo*> ResolveClassesByInterfaceType(const TypeInfo& interfaceType,
                                                                      const Modules* assemblies = nullptr);
    static std::vector<const TypeInfo*> ResolveClassesByInterfaceType(const TypeInfo& interfaceType,
                                                                      const Module& module);
    // Every non-abstract strict subclass (never `type` itself).
    static std::vector<const TypeInfo*> FindSubclassesOfType(const TypeInfo& type,
                                                             const Modules* assemblies = nullptr);
    // The first type of all modules whose simple name ends with `endsWith`.
    static const TypeInfo* ResolveClassByNameEnding(std::string_view endsWith);

    // `tfield` when set; otherwise a default for the field's type: "" for a string, an empty
    // list for a list, else a new object made by the type's parameterless construction
    // (nullptr when the type has none).
    static std::shared_ptr<void> InitializeGenericField(std::shared_ptr<void> tfield,
                                                        const Engine::Reflect::MemberInfo& field);

    // The editor's own module; only present inside the editor. A miss is searched again.
    static const Module* EditorAssembly();

    // Module-definition entry of a file found under the project: pure path arithmetic.
    static AssemblyDefInfo MakeAssemblyDefInfo(std::string_view filePath, std::string_view projectDir);
    static bool IsAsmDefPath(std::string_view path, const std::vector<AssemblyDefInfo>& definitions);
    // Every "*.asmdef" file under the asset folder, at any depth, in the order found; scanned
    // on first use and kept.
    static const std::vector<AssemblyDefInfo>& AsmDefAssemblies();
    // True when the folder of any of those files contains `path`.
    static bool IsAsmDefPath(std::string_view path);
    // The project folder of a module's sources: its definition file's folder when one has its
    // name, else the fixed folders by "Assembly", "firstpass" and "Editor" in the name.
    static std::string AssemblyRelativePath(std::string_view moduleName,
                                            const std::vector<AssemblyDefInfo>& definitions = {});
    // The same over the project's own definition files (AsmDefAssemblies).
    static std::string AssemblyRelativePath(const Module& module);

private:
    static std::vector<const TypeInfo*> Collect(const Predicate& predicate, const Modules& assemblies,
                                                bool first);
};
