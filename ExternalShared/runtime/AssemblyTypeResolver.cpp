/*
 * Answers type searches over the registered code modules and works out which project folder a
 * module's sources belong to. The type searches all end in Collect, which walks a module list and
 * reads each module's types through TryToGetTypes; single-result searches stop it at the first
 * hit. Module lists, type lists and definition files are gathered on first use into one
 * ResolverState, which FrameworkStatics ties to the running host and which a registry reset
 * replaces. CoreAssembliesNames sits outside that state, so a reset of its own restores it.
 */
#include "ExternalShared/runtime/AssemblyTypeResolver.h"

#include "Engine/core/Log.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/serialization/PathHelper.h"

#include <filesystem>
#include <optional>

using Engine::Reflect::Kind;
using Engine::Reflect::MemberInfo;
using Engine::Reflect::Registry;

namespace {

// Builds a new list on each call, so the initial value and the per-game reset start from the same
// names, whatever callers added in between.
std::vector<std::string> DefaultCoreNames() {
    return {AssemblyTypeResolver::NAME_GAME_FIRSTPASS, AssemblyTypeResolver::NAME_GAME,
            AssemblyTypeResolver::NAME_EXTERNAL_SHARED, AssemblyTypeResolver::NAME_EXTERNAL_ANDROID,
            AssemblyTypeResolver::NAME_DEBUG_CONSOLE};
}

// The optionals tell a list not taken yet from one taken and found empty, so an empty result is
// kept and not gathered again.
struct ResolverState {
    std::optional<AssemblyTypeResolver::Modules> s_Assemblies;
    std::optional<AssemblyTypeResolver::Modules> s_CoreAssemblies;
    // Keyed by the module's address, not its name, so an entry means something only while the
    // registry keeps that module object.
    std::unordered_map<const Engine::Reflect::Module*, std::vector<const Engine::Reflect::TypeInfo*>>
        CachedTypes;
    // Null covers both "not searched yet" and "not found"; only a hit is remembered.
    const Engine::Reflect::Module* s_EditorAssembly = nullptr;
    std::optional<std::vector<AssemblyTypeResolver::AssemblyDefInfo>> s_AsmDefAssemblies;
};

void DropCaches();

ResolverState& State() {
    // The caches point into the registry's modules; a registry reset must drop them.
    static const bool listening = (Registry::AddResetListener(&DropCaches), true);
    (void)listening;
    return FrameworkStatics::StateOf<AssemblyTypeResolver, ResolverState>();
}

// One assignment ends every cached list together. References handed out earlier by Assemblies,
// CoreAssemblies, TryToGetTypes or AsmDefAssemblies must not be used after it.
void DropCaches() { State() = ResolverState{}; }

// Case matters, and an empty `part` is found in any text, even an empty one.
bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string Replace(std::string text, char from, char to) {
    for (char& c : text) {
        if (c == from) c = to;
    }
    return text;
}

} // namespace

std::vector<std::string> AssemblyTypeResolver::CoreAssembliesNames = DefaultCoreNames();

namespace {
// A plain member for callers to extend; each game starts from the default list.
const bool g_coreNamesPerGame =
    (FrameworkStatics::AddReset([] { AssemblyTypeResolver::CoreAssembliesNames = DefaultCoreNames(); }),
     true);
} // namespace

const AssemblyTypeResolver::Modules& AssemblyTypeResolver::Assemblies() {
    ResolverState& s = State();
    if (!s.s_Assemblies) s.s_Assemblies = Registry::Modules();
    return *s.s_Assemblies;
}

// Modules form the outer loop, so the result keeps registration order and the order of the name
// fragments has no effect on it.
const AssemblyTypeResolver::Modules& AssemblyTypeResolver::CoreAssemblies() {
    ResolverState& s = State();
    if (!s.s_CoreAssemblies) {
        Modules core;
        for (const Module* module : Assemblies()) {
            for (const std::string& fragment : CoreAssembliesNames) {
                if (Contains(module->name, fragment)) {
                    core.push_back(module);
                    // One match is enough. "Assembly-Scripts-firstpass" contains both the
                    // firstpass fragment and the shorter "Assembly-Scripts", so without this break
                    // it would be listed twice.
                    break;
                }
            }
        }
        s.s_CoreAssemblies = std::move(core);
    }
    return *s.s_CoreAssemblies;
}

const std::vector<const AssemblyTypeResolver::TypeInfo*>&
AssemblyTypeResolver::TryToGetTypes(const Module& module) {
    auto& cache = State().CachedTypes;
    auto it = cache.find(&module);
    // Rehashing an unordered_map does not move its elements, so a list returned for one module
    // stays valid while lists for others are added.
    if (it == cache.end()) it = cache.emplace(&module, module.types).first;
    return it->second;
}

// The common walk behind the public searches. With `first` set the result holds at most one type,
// and the predicate is not called again after its first hit.
std::vector<const AssemblyTypeResolver::TypeInfo*>
AssemblyTypeResolver::Collect(const Predicate& predicate, const Modules& assemblies, bool first) {
    std::vector<const TypeInfo*> found;
    for (const Module* module : assemblies) {
        for (const TypeInfo* type : TryToGetTypes(*module)) {
            if (!predicate(*type)) continue;
            found.push_back(type);
            if (first) return found;
        }
    }
    return found;
}

const AssemblyTypeResolver::TypeInfo* AssemblyTypeResolver::ResolveClassByType(const Predicate& predicate,
                                                                               const Modules* assemblies) {
    // An empty list passed by pointer is not the same as null: it searches nothing and gives
    // nullptr.
    std::vector<const TypeInfo*> found = Collect(predicate, assemblies ? *assemblies : Assemblies(), true);
    return found.empty() ? nullptr : found.front();
}

const AssemblyTypeResolver::TypeInfo* AssemblyTypeResolver::ResolveClassByType(const Predicate& predicate,
                                                                               const Module& module) {
    // The one-element list need only last for this call, because the result points at a type and
    // not into the list.
    const Modules one{&module};
    return ResolveClassByType(predicate, &one);
}

std::vector<const AssemblyTypeResolver::TypeInfo*>
AssemblyTypeResolver::ResolveClassesByType(const Predicate& predicate, const Modules* assemblies) {
    return Collect(predicate, assemblies ? *assemblies : Assemblies(), false);
}

std::vector<const AssemblyTypeResolver::TypeInfo*>
AssemblyTypeResolver::ResolveClassesByType(const Predicate& predicate, const Module& module) {
    const Modules one{&module};
    return ResolveClassesByType(predicate, &one);
}

std::vector<const AssemblyTypeResolver::TypeInfo*>
AssemblyTypeResolver::ResolveClassesByInterfaceType(const TypeInfo& interfaceType,
                                                    const Modules* assemblies) {
    return ResolveClassesByType(
        [&interfaceType](const TypeInfo& t) {
            // Generic types are left out along with interfaces, but abstract classes pass, so a
            // caller that wants to create objects must filter further.
            return !t.is_generic && !t.IsInterface() && t.IsAssignableTo(interfaceType);
        },
        assemblies);
}

std::vector<const AssemblyTypeResolver::TypeInfo*>
AssemblyTypeResolver::ResolveClassesByInterfaceType(const TypeInfo& interfaceType, const Module& module) {
    const Modules one{&module};
    return ResolveClassesByInterfaceType(interfaceType, &one);
}

std::vector<const AssemblyTypeResolver::TypeInfo*>
AssemblyTypeResolver::FindSubclassesOfType(const TypeInfo& type, const Modules* assemblies) {
    // Capturing `type` by reference is enough, because Collect has finished with the predicate
    // before this returns.
    return ResolveClassesByType([&type](const TypeInfo& t) { return !t.is_abstract && t.IsSubclassOf(type); },
                                assemblies);
}

const AssemblyTypeResolver::TypeInfo*
AssemblyTypeResolver::ResolveClassByNameEnding(std::string_view endsWith) {
    // A suffix can fit several types: "Panel" fits both "MainPanel" and "Panel", and the one
    // registered first wins. An empty suffix fits the first type there is.
    return ResolveClassByType([endsWith](const TypeInfo& t) { return t.Name().ends_with(endsWith); });
}

// The result carries no type, so the caller must read it back by the field's type: a string field
// holds std::string, a nullable string holds std::optional<std::string> already set to "", and a
// pointer field holds the target object itself, not a pointer to it.
std::shared_ptr<void> AssemblyTypeResolver::InitializeGenericField(std::shared_ptr<void> tfield,
                                                                   const MemberInfo& field) {
    if (tfield) return tfield;
    const TypeInfo* type = field.type;
    if (type->kind == Kind::String) return std::make_shared<std::string>();
    if (type->kind == Kind::Nullable && type->element->kind == Kind::String) {
        return std::make_shared<std::optional<std::string>>(std::string()); // a nullable string
    }
    // A pointer field gets a new object of its target type.
    if (type->kind == Kind::Pointer) type = type->element;
    // The string tests above looked at the field's own kind, so a pointer to a string also arrives
    // here and depends on the string type's `create`.
    return type->create ? type->create() : nullptr;
}

const AssemblyTypeResolver::Module* AssemblyTypeResolver::EditorAssembly() {
    ResolverState& s = State();
    if (s.s_EditorAssembly) return s.s_EditorAssembly;
    for (const Module* module : Assemblies()) {
        if (Contains(module->name, "TarvoEditor,")) return s.s_EditorAssembly = module;
    }
    return nullptr;
}

// For example, "C:\proj\Assets\Foo\Foo.Bar.asmdef" with project folder "C:/proj/" gives FileName
// "Foo.Bar", AbsolutePath "C:/proj/Assets/Foo" and RelativePath "Assets/Foo/". Only the last
// extension is cut. `projectDir` is compared as given, so it must already use "/" to be found.
AssemblyTypeResolver::AssemblyDefInfo AssemblyTypeResolver::MakeAssemblyDefInfo(std::string_view filePath,
                                                                                std::string_view projectDir) {
    const std::string path = Replace(std::string(filePath), '\\', '/');
    const std::size_t slash = path.rfind('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = fileName.rfind('.');

    AssemblyDefInfo info;
    info.FileName = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    info.AbsolutePath = slash == std::string::npos ? std::string() : path.substr(0, slash);
    std::string relative = info.AbsolutePath;
    if (!projectDir.empty()) {
        const std::size_t at = relative.find(projectDir);
        if (at != std::string::npos) relative.erase(at, projectDir.size()); // first occurrence only
    }
    // A file path with no folder leaves `relative` empty, so the result is then just "/".
    info.RelativePath = relative + "/";
    return info;
}

bool AssemblyTypeResolver::IsAsmDefPath(std::string_view path,
                                        const std::vector<AssemblyDefInfo>& definitions) {
    for (const AssemblyDefInfo& d : definitions) {
        // The test asks whether the definition's folder contains `path`, not the reverse:
        // "Assets/Foo" matches the folder "C:/proj/Assets/Foo/Sub", but a longer path below that
        // folder does not match.
        if (Contains(d.AbsolutePath, path)) return true;
    }
    return false;
}

const std::vector<AssemblyTypeResolver::AssemblyDefInfo>& AssemblyTypeResolver::AsmDefAssemblies() {
    ResolverState& s = State();
    if (!s.s_AsmDefAssemblies) {
        std::vector<AssemblyDefInfo> found;
        const std::string assets = Vexo::Helpers::PathHelper::AssetFolder();
        // With an error code the folder test reports failure as false instead of throwing, which
        // matters because it runs outside the try block.
        std::error_code ec;
        // A build without a source tree beside it has no definition files to find.
        if (std::filesystem::is_directory(assets, ec)) {
            try {
                const std::string projectDir = Vexo::Helpers::PathHelper::ProjectDir();
                for (Vexo::Helpers::FileEntry& file : Vexo::Helpers::DirectoryHelper::GetFiles(assets, "*.asmdef")) {
                    // Must come before the move below, which may leave `file.FullName` empty.
                    AssemblyDefInfo info = MakeAssemblyDefInfo(file.FullName, projectDir);
                    info.Info = std::move(file);
                    found.push_back(std::move(info));
                }
            } catch (const std::exception& error) {
                // A scan that fails halfway is dropped whole, so callers see either the full list
                // or none. The empty list is then stored like any other, and the scan is not
                // repeated until the state is dropped.
                found.clear();
                Engine::Log::Warning(std::string("Module definition files not scanned: ") + error.what());
            }
        }
        s.s_AsmDefAssemblies = std::move(found);
    }
    return *s.s_AsmDefAssemblies;
}

bool AssemblyTypeResolver::IsAsmDefPath(std::string_view path) { return IsAsmDefPath(path, AsmDefAssemblies()); }

std::string AssemblyTypeResolver::AssemblyRelativePath(const Module& module) {
    return AssemblyRelativePath(module.name, AsmDefAssemblies());
}

std::string AssemblyTypeResolver::AssemblyRelativePath(std::string_view moduleName,
                                                       const std::vector<AssemblyDefInfo>& definitions) {
    for (const AssemblyDefInfo& d : definitions) {
        // The name must match exactly here, unlike the substring tests below, and the first
        // definition with that name wins.
        if (d.FileName == moduleName) return d.RelativePath;
    }
    if (!Contains(moduleName, "Assembly")) return "";
    const bool firstpass = Contains(moduleName, "firstpass");
    const bool editor = Contains(moduleName, "Editor");
    // The combined case has to be tested first, or a firstpass editor module would end in the
    // plain Plugins folder. "Assembly-Scripts-firstpass" has no "Editor" and so gives
    // "Assets/Scripts/Plugins/".
    if (firstpass && editor) return "Assets/Scripts/Plugins/Editor/";
    if (firstpass) return "Assets/Scripts/Plugins/";
    if (editor) return "Assets/Scripts/Editor/";
    return "Assets/Scripts/";
}

std::string AssemblyGroupTypeHelper::ToPath(AssemblyGroupType group) {
    switch (group) {
    case AssemblyGroupType::ExternalEditor:
        return "Editor/";
    case AssemblyGroupType::LocalPlugins:
        return "Assets/Plugins/Scripts/";
    case AssemblyGroupType::LocalPluginsEditor:
        return "Assets/Plugins/Scripts/Editor/";
    case AssemblyGroupType::Local:
        return "Assets/Scripts/";
    case AssemblyGroupType::LocalEditor:
        return "Assets/Scripts/Editor";
    // Unspecified and External land here: they have no folder, and the caller gets an empty
    // string.
    default:
        return "";
    }
}

AssemblyGroupType AssemblyGroupTypeHelper::ToAssemblyGroupType(std::string_view assemblyName) {
    const AssemblyGroupType group =
        Contains(assemblyName, "External") || Contains(assemblyName, "TarvoEngine")
            ? AssemblyGroupType::External
            : AssemblyGroupType::Local;
    Engine::Log::Info(std::string(assemblyName) + " " + Name(group));
    return group;
}

const char* AssemblyGroupTypeHelper::Name(AssemblyGroupType group) {
    switch (group) {
    case AssemblyGroupType::Unspecified:
        return "Unspecified";
    case AssemblyGroupType::External:
        return "External";
    case AssemblyGroupType::ExternalEditor:
        return "ExternalEditor";
    case AssemblyGroupType::LocalPlugins:
        return "LocalPlugins";
    case AssemblyGroupType::LocalPluginsEditor:
        return "LocalPluginsEditor";
    case AssemblyGroupType::Local:
        return "Local";
    case AssemblyGroupType::LocalEditor:
        return "LocalEditor";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "";
}
