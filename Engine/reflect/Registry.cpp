/*
 * Keeps one TypeInfo per C++ type for the whole process and records which module declared which
 * types. Slot makes an entry on first use and remembers its init function. RegisterModule then
 * runs a registration function over a ModuleBuilder, whose Add turns such entries into named,
 * registered types in place, so pointers taken earlier stay valid. A failed registration and
 * ResetForTests both go back through Restore, which wipes an entry and runs its init again.
 */
#include "Engine/reflect/Registry.h"

#include <algorithm>

#include "Engine/core/Log.h"
#include "Engine/reflect/ModuleBuilder.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace Engine::Reflect {

namespace {

// An entry and the function that rebuilds it. The TypeInfo sits behind a pointer, so its address
// survives a rehash of the map.
struct Slot {
    std::unique_ptr<TypeInfo> info;
    void (*init)(TypeInfo&) = nullptr;
};

struct State {
    // Recursive: making the entry of a container makes the entry of its element.
    std::recursive_mutex mutex;
    std::unordered_map<std::type_index, Slot> slots;
    std::vector<std::unique_ptr<Module>> modules;
    // Modules forgotten by ResetForTests stay alive, so caches that still point at them never dangle.
    std::vector<std::unique_ptr<Module>> forgotten;
    // The same modules in the same order as `modules`, as plain pointers that Modules can hand
    // out.
    std::vector<const Module*> order;
    // Grows in declaration order, so the entries past an earlier size are those added since;
    // RegisterModule relies on this to undo a failed module.
    std::vector<TypeInfo*> registered;
};

// Built on first use, so a call made while another file's statics are being initialised still
// finds it constructed.
State& S() {
    static State state;
    return state;
}

void Restore(TypeInfo& info) {
    std::lock_guard lock(S().mutex);
    // The lookup has to come before the wipe, since it needs info.id.
    auto it = S().slots.find(info.id);
    info = TypeInfo{};
    it->second.init(info);
}

// These types belong to no module, so FindByName searches this table separately. Filling it on the
// first call also makes their entries.
const TypeInfo* const* Builtins(std::size_t& count) {
    static const TypeInfo* const builtins[] = {
        &TypeOf<bool>(),          &TypeOf<std::int8_t>(),  &TypeOf<std::uint8_t>(),  &TypeOf<std::int16_t>(),
        &TypeOf<std::uint16_t>(), &TypeOf<std::int32_t>(), &TypeOf<std::uint32_t>(), &TypeOf<std::int64_t>(),
        &TypeOf<std::uint64_t>(), &TypeOf<float>(),        &TypeOf<double>(),        &TypeOf<char16_t>(),
        &TypeOf<std::string>(),
    };
    count = std::size(builtins);
    return builtins;
}

} // namespace

namespace Detail {

void InitPrimitive(TypeInfo& info, Kind kind, const char* name) {
    info.kind = kind;
    info.is_value_type = true;
    info.name_ = name;
    info.namespace_ = "System";
}

// The name is built from the element's current name: for Engine.Vector2 the full form is
// "System.Collections.Generic.List<Engine.Vector2>" and the short form "List<Vector2>".
std::string ComposeList(const TypeInfo& self, bool full) {
    const std::string arg = full ? self.element->FullName() : self.element->Name();
    return (full ? "System.Collections.Generic.List<" : "List<") + arg + ">";
}

std::string ComposeSet(const TypeInfo& self, bool full) {
    const std::string arg = full ? self.element->FullName() : self.element->Name();
    return (full ? "System.Collections.Generic.HashSet<" : "HashSet<") + arg + ">";
}

// `element` holds the value type here, so the key is written first and the element second.
std::string ComposeDictionary(const TypeInfo& self, bool full) {
    const std::string k = full ? self.key->FullName() : self.key->Name();
    const std::string v = full ? self.element->FullName() : self.element->Name();
    return (full ? "System.Collections.Generic.Dictionary<" : "Dictionary<") + k + ", " + v + ">";
}

std::string ComposeNullable(const TypeInfo& self, bool full) {
    const std::string arg = full ? self.element->FullName() : self.element->Name();
    return (full ? "System.Nullable<" : "Nullable<") + arg + ">";
}

// Adds no wrapper text, so the entry reads exactly like the type it refers to.
std::string ComposeTarget(const TypeInfo& self, bool full) {
    return full ? self.element->FullName() : self.element->Name();
}

// Private wins if both flags are set.
Access AccessOf(unsigned flags) {
    if (flags & MemberFlags::Private) return Access::Private;
    if (flags & MemberFlags::Protected) return Access::Protected;
    return Access::Public;
}

void AddMember(TypeInfo& owner, MemberInfo member, unsigned flags) {
    const MemberInfo* same = owner.FindMember(member.name);
    // Only a match declared by this very type is refused; a member of the same name found on
    // another type, such as a base, may be hidden.
    if (same != nullptr && same->declaring == &owner) {
        throw std::invalid_argument("member '" + member.name + "' declared twice in " + owner.FullName());
    }
    member.access = AccessOf(flags);
    member.json_serialize = (flags & MemberFlags::JsonSerialize) != 0;
    member.json_ignore = (flags & MemberFlags::JsonIgnore) != 0;
    // This one is opt-out: with no flags the member has engine_json true, while json_serialize and
    // json_ignore are false.
    member.engine_json = (flags & MemberFlags::NotEngineJson) == 0;
    owner.members.push_back(std::move(member));
}

void AddMethod(TypeInfo& owner, MethodInfo method, unsigned flags) {
    method.access = AccessOf(flags);
    owner.methods.push_back(std::move(method));
}

// Only the source must be unique. "a" to "x" and "b" to "x" can stand together, but a second
// rename from "a" throws, even with the same target.
void AddRename(TypeInfo& owner, std::string from, std::string to) {
    for (const auto& rename : owner.json_renames) {
        if (rename.first == from) {
            throw std::invalid_argument("rename source '" + from + "' declared twice in " + owner.FullName());
        }
    }
    owner.json_renames.emplace_back(std::move(from), std::move(to));
}

} // namespace Detail

// All checks run before the first write to the entry, so a refused type keeps its old state. The
// cast is valid because Slot creates the entries as non-const objects.
TypeInfo& ModuleBuilder::Add(const TypeInfo& slot, Kind kind, std::string name, std::string ns) {
    TypeInfo& info = const_cast<TypeInfo&>(slot);
    if (info.registered) {
        throw std::invalid_argument("type '" + info.FullName() +
                                    "' is already registered; cannot add it to module " + module_->name);
    }
    // An enum's entry may already carry its kind before it is registered, so that kind is let
    // through along with Unknown.
    if (info.kind != Kind::Unknown && info.kind != Kind::Enum) {
        throw std::invalid_argument("'" + name + "' names a built-in type and cannot be registered");
    }
    // Full names also name files (saved records, data assets), which must stay in their folder.
    const std::string full = ns.empty() ? name : ns + "." + name;
    // The length 3 is explicit because the view would otherwise end at the NUL and not search for
    // it. Dots are refused only as the whole name: namespace "A" with name ".." gives "A...",
    // which passes.
    if (name.empty() || full == "." || full == ".." ||
        full.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) {
        std::string shown; // the message travels as a C string, which a NUL would cut
        for (const char c : full)
            shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        throw std::invalid_argument("type name '" + shown +
                                    "' is not a plain file name and cannot be registered");
    }
    info.kind = kind;
    info.name_ = std::move(name);
    info.namespace_ = std::move(ns);
    info.is_value_type = (kind == Kind::Struct || kind == Kind::Enum);
    // Clearing `create` leaves no way to construct an interface through its entry.
    if (kind == Kind::Interface) {
        info.is_abstract = true;
        info.create = nullptr;
    }
    // From here on the entry is in the list that a rollback or a reset walks.
    Registry::MarkRegistered(info);
    module_->types.push_back(&info);
    return info;
}

void Registry::MarkRegistered(TypeInfo& info) {
    info.registered = true;
    std::lock_guard lock(S().mutex);
    S().registered.push_back(&info);
}

const Module& Registry::RegisterModule(std::string_view name, const RegisterFunction& fn) {
    State& s = S();
    // This check sits outside the try block, so a duplicate name reaches the caller, while a
    // std::exception thrown by `fn` is logged and absorbed.
    if (FindModule(name) != nullptr) {
        throw std::invalid_argument("module '" + std::string(name) + "' is already registered");
    }
    auto module = std::make_unique<Module>();
    module->name = std::string(name);
    // If 13 types were registered before and `fn` adds 3 and then throws, entries 13 to 15 are
    // restored and the list shrinks back to 13.
    const std::size_t registered_before = s.registered.size();
    try {
        ModuleBuilder builder(*module);
        fn(builder);
    } catch (const std::exception& e) {
        // A module whose types cannot be read counts as empty, for the life of the process.
        for (std::size_t i = registered_before; i < s.registered.size(); ++i)
            Restore(*s.registered[i]);
        s.registered.resize(registered_before);
        module->types.clear();
        module->failed = true;
        Log::Error("Type registration of module " + module->name + " failed: " + e.what());
    }
    // The module is listed only after `fn` has run, so FindModule does not find it during its own
    // registration.
    s.modules.push_back(std::move(module));
    s.order.push_back(s.modules.back().get());
    return *s.modules.back();
}

const std::vector<const Module*>& Registry::Modules() { return S().order; }

const Module* Registry::FindModule(std::string_view name) {
    for (const Module* m : S().order) {
        if (m->name == name) return m;
    }
    return nullptr;
}

// The first match wins, so an earlier module's type hides a later one of the same full name, and
// any registered type hides a built-in.
const TypeInfo* Registry::FindByName(std::string_view full_name) {
    for (const Module* m : S().order) {
        for (const TypeInfo* t : m->types) {
            if (t->FullName() == full_name) return t;
        }
    }
    std::size_t count = 0;
    const TypeInfo* const* builtins = Builtins(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (builtins[i]->FullName() == full_name) return builtins[i];
    }
    return nullptr;
}

// Unlike Slot, this never creates an entry; an unknown type gives null.
const TypeInfo* Registry::Find(std::type_index id) {
    std::lock_guard lock(S().mutex);
    auto it = S().slots.find(id);
    return it == S().slots.end() ? nullptr : it->second.info.get();
}

TypeInfo& Registry::Slot(std::type_index id, void (*init)(TypeInfo&)) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.slots.find(id);
    if (it != s.slots.end()) return *it->second.info;
    // The entry goes into the map before init runs, so an init that leads back to the same type
    // finds it instead of recursing without end. `Reflect::` is needed because plain `Slot` names
    // this method here.
    Reflect::Slot& slot = s.slots[id];
    slot.info = std::make_unique<TypeInfo>();
    slot.init = init;
    TypeInfo* info = slot.info.get(); // the map may rehash while init makes other entries
    init(*info);
    return *info;
}

namespace {
// Kept apart from State, so a reset leaves the listeners in place.
std::vector<Registry::ResetListener>& ResetListeners() {
    static std::vector<Registry::ResetListener> listeners;
    return listeners;
}
} // namespace

void Registry::AddResetListener(ResetListener listener) {
    std::vector<ResetListener>& listeners = ResetListeners();
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) listeners.push_back(listener);
}

void Registry::ResetForTests() {
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        // Entries are restored rather than erased, so references from TypeOf stay valid and the
        // types can be registered again.
        for (TypeInfo* info : s.registered)
            Restore(*info);
        s.registered.clear();
        for (auto& m : s.modules)
            s.forgotten.push_back(std::move(m));
        s.modules.clear();
        s.order.clear();
    }
    // Runs after the lock is released and the lists are empty, so listeners see a registry without
    // modules.
    for (ResetListener listener : ResetListeners()) listener();
}

} // namespace Engine::Reflect
