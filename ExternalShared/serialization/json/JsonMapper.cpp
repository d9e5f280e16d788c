/*
 * Converts reflected objects to JSON text and back, steered by their TypeInfo. Writing starts in
 * WriteValue, which picks a form by type and recurses through WriteObject and the container
 * callbacks. Reading centres on ReadCurrent, which expects its token to have been read already and
 * hands it to ImportScalar, ReadObject or ReadArray; these call it again for nested values.
 * MapperState holds what the calls share: member records built once per type, importer tables
 * replaced as a whole, and one writer behind a mutex. References to member records hold only until
 * the caches are cleared, so a registry reset must not overlap a running read or write.
 */
#include "ExternalShared/serialization/json/JsonMapper.h"

#include "Engine/reflect/Registry.h"

#include "Engine/core/Color.h"
#include "Engine/core/NumberFormat.h"
#include "Engine/core/NumberParse.h"
#include "Engine/core/Quaternion.h"
#include "Engine/core/Rect.h"
#include "Engine/core/Utf.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/core/Vector4.h"
#include "ExternalShared/serialization/DateTimeText.h"
#include "ExternalShared/serialization/Decimal.h"
#include "ExternalShared/serialization/json/JsonException.h"
#include "ExternalShared/serialization/json/JsonImporters.h"

#include <array>
#include <atomic>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

namespace WJson {

using Engine::Reflect::Access;
using Engine::Reflect::Kind;
using Engine::Reflect::MemberInfo;
using Engine::Reflect::TypeInfo;
using Engine::Reflect::TypeOf;

namespace {

// The registry entries the mapper dispatches on, looked up once.
struct KnownTypes {
    // The entries are compared by address, so a type matches only if it is the very registry entry
    // held here, and those entries must keep their addresses for the life of the process.
    const TypeInfo* Int32 = &TypeOf<std::int32_t>();
    const TypeInfo* Int64 = &TypeOf<std::int64_t>();
    const TypeInfo* Double = &TypeOf<double>();
    const TypeInfo* String = &TypeOf<std::string>();
    const TypeInfo* Bool = &TypeOf<bool>();
    const TypeInfo* Vector2 = &TypeOf<Engine::Vector2>();
    const TypeInfo* Vector3 = &TypeOf<Engine::Vector3>();
    const TypeInfo* Vector4 = &TypeOf<Engine::Vector4>();
    const TypeInfo* Quaternion = &TypeOf<Engine::Quaternion>();
    const TypeInfo* Rect = &TypeOf<Engine::Rect>();
    const TypeInfo* Color = &TypeOf<Engine::Color>();
    const TypeInfo* DateTime = &TypeOf<Vexo::Helpers::DateTime>();
    const TypeInfo* Decimal = &TypeOf<Vexo::Helpers::Decimal>();
    // Lets ReadArray recognise a plain vector of 32-bit integers and take the ReadInt32List path.
    const TypeInfo* Int32List = &TypeOf<std::vector<std::int32_t>>();
};

// The table is built on the first call; initialisation of a local static is thread-safe, so no
// further lock is needed.
const KnownTypes& Known() {
    static const KnownTypes known;
    return known;
}

using ImporterKey = std::pair<const TypeInfo*, const TypeInfo*>;
using ImporterTable = std::map<ImporterKey, ImporterFunc>;

// Never changed once published: a change publishes a changed copy, so a read keeps the tables
// it started with and looks them up without a lock.
struct ImporterTables {
    // Consulted only when `custom` has no entry for the pair.
    ImporterTable base;
    // Holds the start-up extras as well as importers registered later, so clearing it removes
    // both.
    ImporterTable custom;
};

// Everything process-wide, in one place.
struct MapperState {
    // Guards `writer` for the whole of a ToJson or ToJsonPretty call, including taking the text
    // out. The mutex is not recursive, so nothing reached from WriteValue may call those two
    // overloads on the same thread.
    std::mutex writer_lock;
    JsonWriter writer;

    // Each metadata map has its own lock. The records sit behind unique_ptr, so their addresses
    // survive a rehash and can be handed out by reference after the lock is released.
    std::shared_mutex object_lock;
    std::unordered_map<const TypeInfo*, std::unique_ptr<ObjectMetadata>> object_metadata;
    std::shared_mutex properties_lock;
    std::unordered_map<const TypeInfo*, std::unique_ptr<std::vector<PropertyMetadata>>> type_properties;
    // Bumped whenever the tables above are cleared, so a remembered look-up knows it is stale.
    std::atomic<std::uint64_t> metadata_generation{0};
    std::shared_mutex array_lock;
    std::unordered_map<const TypeInfo*, std::unique_ptr<ArrayMetadata>> array_metadata;

    // Held just long enough to copy or replace the `importers` pointer, or to make a changed copy;
    // running an importer does not need it.
    std::mutex importer_lock;
    std::shared_ptr<const ImporterTables> importers;

    MapperState() { ResetImporters(); }

    // Builds both tables from scratch before taking the lock, so readers are held up only for the
    // pointer swap. Every importer registered at run time is dropped by this.
    void ResetImporters() {
        auto tables = std::make_shared<ImporterTables>();
        JsonImporters::AddBaseImporters([&](const TypeInfo& j, const TypeInfo& t, ImporterFunc f) {
            tables->base[{&j, &t}] = std::move(f);
        });
        JsonImporters::AddExtends([&](const TypeInfo& j, const TypeInfo& t, ImporterFunc f) {
            tables->custom[{&j, &t}] = std::move(f);
        });
        std::lock_guard lock(importer_lock);
        importers = std::move(tables);
    }

    // The returned pointer keeps its tables alive even if a change publishes new ones meanwhile,
    // which lets ReadCache hold raw pointers to the importers inside.
    std::shared_ptr<const ImporterTables> Importers() {
        std::lock_guard lock(importer_lock);
        return importers;
    }

    // The lock covers copying, changing and publishing together; otherwise two changes at once
    // could both start from the same tables and one would be lost. `change` runs under the lock,
    // so it must not ask for the importers itself.
    template <class Change> void ChangeCustomImporters(Change change) {
        std::lock_guard lock(importer_lock);
        auto tables = std::make_shared<ImporterTables>(*importers);
        change(tables->custom);
        importers = std::move(tables);
    }
};

void ClearMetadataCaches();

MapperState& State() {
    static MapperState state;
    // The metadata points into the registry's member lists; a registry reset must drop it.
    static const bool listening = (Engine::Reflect::Registry::AddResetListener(&ClearMetadataCaches), true);
    (void)listening;
    return state;
}

void ClearMetadataCaches() {
    MapperState& state = State();
    // All three locks are held while the maps are emptied, so no look-up sees one map cleared and
    // adds to another halfway. Cached holds only one of them at a time and runs its builder with
    // none held.
    std::unique_lock a(state.object_lock), b(state.properties_lock), c(state.array_lock);
    state.object_metadata.clear();
    state.type_properties.clear();
    state.array_metadata.clear();
    // The release increment pairs with the acquire load in WrittenProperties. Without it a thread
    // would go on using its remembered pointer into a list that was just freed.
    state.metadata_generation.fetch_add(1, std::memory_order_release);
}

// Looks up under a shared lock first and takes the exclusive lock only to insert. The result stays
// valid after unlocking, because entries are removed only by a clear.
template <class Map, class Build>
const typename Map::mapped_type::element_type& Cached(std::shared_mutex& lock, Map& map, const TypeInfo& type,
                                                      Build build) {
    {
        std::shared_lock read(lock);
        const auto it = map.find(&type);
        if (it != map.end()) return *it->second;
    }
    // The record is built without a lock, so two threads may build the same one. A builder that
    // throws leaves the map unchanged, and the next call tries again.
    auto made = build(type);
    std::unique_lock write(lock);
    // A concurrent addition wins; this one is dropped.
    auto [it, added] = map.emplace(&type, std::move(made));
    (void)added;
    return *it->second;
}

// Lists the type itself first, then its bases outwards. Callers rely on this order: a type's own
// members come before inherited ones.
std::vector<const TypeInfo*> Chain(const TypeInfo& type) {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &type; t != nullptr; t = t->base)
        chain.push_back(t);
    return chain;
}

// One type in the chain with the flag turns statics on for the whole chain, inherited statics
// included.
bool SerializesStatics(const std::vector<const TypeInfo*>& chain) {
    for (const TypeInfo* t : chain)
        if (t->json_serialize_statics) return true;
    return false;
}

enum class Group { PublicInstance, Static, NonPublicInstance };

// Whether a member of `owner` (a type of `chain`) belongs to the group and is mapped.
bool Selected(const MemberInfo& m, Group group, bool own, bool statics) {
    // An explicit serialize mark outranks an ignore mark: a public instance member with both is
    // still mapped.
    const bool s = m.json_serialize;
    const bool i = m.json_ignore;
    switch (group) {
    case Group::PublicInstance:
        return !m.is_static && m.access == Access::Public && (s || !i);
    case Group::Static:
        // A private static is visible only on the type that declares it. Past that, a static needs
        // either its own mark or the chain-wide flag without an ignore mark.
        if (!m.is_static || (!own && m.access == Access::Private)) return false;
        return s || (statics && !i);
    case Group::NonPublicInstance:
        if (m.is_static || m.access == Access::Public) return false;
        // Non-public members are mapped only when marked, and from a base type only protected ones
        // qualify; a marked private member of a base is left out when a derived type is mapped.
        if (!own && m.access != Access::Protected) return false;
        return s;
    }
    return false;
}

// Visits fields or properties of one group, never both in one pass, so callers decide the overall
// order by the order of their calls.
template <class Fn> void ForEachSelected(const TypeInfo& type, Group group, bool fields, Fn&& fn) {
    const std::vector<const TypeInfo*> chain = Chain(type);
    const bool statics = SerializesStatics(chain);
    for (const TypeInfo* t : chain) {
        for (const MemberInfo& m : t->members) {
            if (m.is_field != fields) continue;
            if (Selected(m, group, t == &type, statics)) fn(m);
        }
    }
}

// Returns the code WriteDirect switches on, or 0 for a type without a direct form, so no TOKEN
// constant may itself be 0. Scalars are matched by kind, the math structs by registry address
// because they have no kind of their own here.
std::uint8_t TokenOf(const TypeInfo& type) {
    const KnownTypes& k = Known();
    switch (type.kind) {
    case Kind::String:
        return JsonMapper::TOKEN_STRING;
    case Kind::Int32:
        return JsonMapper::TOKEN_INT32;
    case Kind::Bool:
        return JsonMapper::TOKEN_BOOLEAN;
    case Kind::Float:
        return JsonMapper::TOKEN_SINGLE;
    case Kind::UInt8:
        return JsonMapper::TOKEN_BYTE;
    case Kind::Char16:
        return JsonMapper::TOKEN_CHAR;
    case Kind::Int64:
        return JsonMapper::TOKEN_INT64;
    case Kind::Double:
        return JsonMapper::TOKEN_DOUBLE;
    default:
        break;
    }
    if (&type == k.Vector3) return JsonMapper::TOKEN_VECTOR3;
    if (&type == k.Vector2) return JsonMapper::TOKEN_VECTOR2;
    if (&type == k.Quaternion) return JsonMapper::TOKEN_QUATERNION;
    if (&type == k.Vector4) return JsonMapper::TOKEN_VECTOR4;
    if (&type == k.Rect) return JsonMapper::TOKEN_RECT;
    if (&type == k.Color) return JsonMapper::TOKEN_COLOR;
    return 0;
}

std::unique_ptr<std::vector<PropertyMetadata>> BuildTypeProperties(const TypeInfo& type) {
    // Properties first, as the reading side lists them too; writing passes them over.
    auto list = std::make_unique<std::vector<PropertyMetadata>>();
    for (bool fields : {false, true}) {
        for (Group group : {Group::PublicInstance, Group::Static, Group::NonPublicInstance}) {
            ForEachSelected(type, group, fields, [&](const MemberInfo& m) {
                // `Type` stays unset in these records; the writer uses Info->type, and
                // PropertyMetadata::ToString falls back to it too.
                PropertyMetadata p;
                p.Info = &m;
                p.IsField = fields;
                p.IsLiteral = fields && m.is_const;
                p.Token = TokenOf(*m.type);
                list->push_back(p);
            });
        }
    }
    return list;
}

// The token a member takes without conversion, where it is a plain field of `type` itself
// at a known offset: the same targets StoreDirect takes.
DirectStore DirectStoreOf(const TypeInfo& type, const PropertyMetadata& p) {
    const MemberInfo& m = *p.Info;
    // The offset is stored once and added to the object's address, so constants, statics,
    // properties and fields without a known offset cannot take the short path.
    if (!p.IsField || p.IsLiteral || m.is_static || m.offset < 0) return {};
    // An inherited field's offset counts from its own declaring type, and reaching that part of
    // the object may need an Upcast, so it goes through FieldAddress instead.
    if (m.declaring != &type && m.declaring != nullptr) return {};
    const KnownTypes& k = Known();
    const TypeInfo* t = p.Type;
    // Stays None for types other than the five below, and ReadMembers takes None as the sign to
    // use the general path, whatever the offset says.
    JsonToken token = JsonToken::None;
    if (t->kind == Kind::Int32) {
        token = JsonToken::Int;
    } else if (t == k.Int64) {
        token = JsonToken::Long;
    } else if (t == k.Double) {
        token = JsonToken::Double;
    } else if (t == k.Bool) {
        token = JsonToken::Boolean;
    } else if (t->kind == Kind::String) {
        token = JsonToken::String;
    }
    return {token, m.offset};
}

// Builds the reading side's view of a type: members by name, the same members in sequence, and the
// renames and deletions to apply. Duplicate names make it throw, so such a type fails on each read
// that needs its record.
std::unique_ptr<ObjectMetadata> BuildObjectMetadata(const TypeInfo& type) {
    auto meta = std::make_unique<ObjectMetadata>();
    meta->IsDictionary = type.kind == Kind::Dictionary;
    meta->AlwaysSerializeStatics = SerializesStatics(Chain(type));
    if (meta->IsDictionary) {
        meta->ElementType = type.element;
        meta->ParameterType = type.key;
    }
    // Within a group properties come before fields. This sequence becomes Order, the one
    // ReadMembers expects names in; another order in the JSON still works but costs a look-up.
    for (Group group : {Group::PublicInstance, Group::NonPublicInstance, Group::Static}) {
        for (bool fields : {false, true}) {
            ForEachSelected(type, group, fields, [&](const MemberInfo& m) {
                PropertyMetadata p;
                p.Info = &m;
                p.IsField = m.is_field;
                p.IsLiteral = m.is_field && m.is_const;
                p.Type = m.type;
                const auto [entry, added] = meta->Properties.emplace(m.name, p);
                // Two mapped members with one name, for instance a derived field repeating a
                // public base field, cannot be told apart in JSON, so the type is refused instead
                // of one member silently winning.
                if (!added) {
                    throw std::invalid_argument("The key is already present: " + m.name);
                }
                // Order points at entries inside Properties, so entries must not be removed or
                // moved while the record lives.
                meta->Order.push_back(&*entry);
            });
        }
    }
    // Direct runs parallel to Order: Direct[i] describes Order[i]. ReadMembers uses one index for
    // both, so a change to one must be made to the other.
    meta->Direct.reserve(meta->Order.size());
    for (const auto* entry : meta->Order)
        meta->Direct.push_back(DirectStoreOf(type, entry->second));
    for (const auto& [from, to] : type.json_renames) {
        if (!meta->Renames.emplace(from, to).second) {
            throw std::invalid_argument("The key is already present: " + from);
        }
    }
    for (const std::string& name : type.json_deletes)
        meta->Deletes.insert(name);
    return meta;
}

// For a type that is neither a list nor a hash set the element type is left unset, so ReadArray,
// which dereferences it, must be called for those two kinds only.
std::unique_ptr<ArrayMetadata> BuildArrayMetadata(const TypeInfo& type) {
    auto meta = std::make_unique<ArrayMetadata>();
    if (type.kind == Kind::List) meta->ArrayType = ArrayMetadata::List;
    if (type.kind == Kind::HashSet) meta->ArrayType = ArrayMetadata::HashSet;
    if (meta->ArrayType != ArrayMetadata::None) meta->ElementType = type.element;
    return meta;
}

// The field inside `owner` (an object of its declaring type).
void* FieldIn(const MemberInfo& m, void* owner) {
    // A negative offset means the position is unknown, and the member's own accessor has to find
    // it.
    return m.offset >= 0 ? static_cast<unsigned char*>(owner) + m.offset : m.address(owner);
}

void* OtherFieldAddress(const TypeInfo& type, const MemberInfo& m, void* obj) {
    // A static belongs to no object, so its accessor is called with null.
    if (m.is_static) return m.address(nullptr);
    if (m.declaring == &type || m.declaring == nullptr) return FieldIn(m, obj);
    // The pointer is first moved to the declaring base's part of the object, which need not start
    // at the same address, and only then is the offset applied.
    return FieldIn(m, type.Upcast(obj, *m.declaring));
}

// The common case, a field of the type itself at a known offset, is worked out in place.
inline void* FieldAddress(const TypeInfo& type, const MemberInfo& m, void* obj) {
    if (m.offset >= 0 && !m.is_static && (m.declaring == &type || m.declaring == nullptr))
        return static_cast<unsigned char*>(obj) + m.offset;
    return OtherFieldAddress(type, m, obj);
}

// Finds the object a property setter must be called on. A field's own address comes from
// FieldAddress instead.
void* MemberOwner(const TypeInfo& type, const MemberInfo& m, void* obj) {
    if (m.declaring == &type || m.declaring == nullptr || m.is_static) return obj;
    return type.Upcast(obj, *m.declaring);
}

// ---------------------------------------------------------------- writing

void WriteValue(const TypeInfo& type, const void* obj, JsonWriter& writer, int depth);

// What a container's elements are written with.
struct ElementWrite {
    // The references are valid only while the enclosing WriteValue call runs, which covers
    // for_each as long as it calls back before returning.
    const TypeInfo& type;
    JsonWriter& writer;
    int depth;
};

// Written as a string of one character, the form the string-to-character importer accepts.
void WriteChar(char16_t c, JsonWriter& writer) {
    std::string text;
    Engine::Utf::AppendUtf8(text, c);
    writer.Write(std::string_view(text));
}

// The token alone decides how `v` is cast, so it must come from TokenOf for the type `v` really
// has; nothing here can check that.
void WriteDirect(std::uint8_t token, const void* v, JsonWriter& writer) {
    switch (token) {
    case JsonMapper::TOKEN_STRING:
        writer.Write(std::string_view(*static_cast<const std::string*>(v)));
        break;
    case JsonMapper::TOKEN_INT32:
        writer.Write(*static_cast<const std::int32_t*>(v));
        break;
    case JsonMapper::TOKEN_BOOLEAN:
        writer.Write(*static_cast<const bool*>(v));
        break;
    case JsonMapper::TOKEN_SINGLE:
        writer.Write(*static_cast<const float*>(v));
        break;
    case JsonMapper::TOKEN_BYTE:
        // Widened so that it is written as a number; on reading, the range-checked importer
        // narrows it back to a byte.
        writer.Write(static_cast<std::int32_t>(*static_cast<const std::uint8_t*>(v)));
        break;
    case JsonMapper::TOKEN_CHAR:
        WriteChar(*static_cast<const char16_t*>(v), writer);
        break;
    case JsonMapper::TOKEN_INT64:
        writer.Write(*static_cast<const std::int64_t*>(v));
        break;
    case JsonMapper::TOKEN_DOUBLE:
        writer.Write(*static_cast<const double*>(v));
        break;
    case JsonMapper::TOKEN_VECTOR2:
        writer.Write(*static_cast<const Engine::Vector2*>(v));
        break;
    case JsonMapper::TOKEN_VECTOR3:
        writer.Write(*static_cast<const Engine::Vector3*>(v));
        break;
    case JsonMapper::TOKEN_VECTOR4:
        writer.Write(*static_cast<const Engine::Vector4*>(v));
        break;
    case JsonMapper::TOKEN_QUATERNION:
        writer.Write(*static_cast<const Engine::Quaternion*>(v));
        break;
    case JsonMapper::TOKEN_RECT:
        writer.Write(*static_cast<const Engine::Rect*>(v));
        break;
    case JsonMapper::TOKEN_COLOR:
        writer.Write(*static_cast<const Engine::Color*>(v));
        break;
    default:
        break;
    }
}

// JSON names are text, so each key kind needs a text form. MakeKey reads back string, 32-bit
// integer and enum keys and throws for the others.
std::string KeyText(const TypeInfo& key, const void* k) {
    switch (key.kind) {
    case Kind::String:
        return *static_cast<const std::string*>(k);
    case Kind::Bool:
        return Engine::NumberFormat::ToString(*static_cast<const bool*>(k));
    case Kind::Int8:
        return Engine::NumberFormat::ToString(*static_cast<const std::int8_t*>(k));
    case Kind::UInt8:
        return Engine::NumberFormat::ToString(*static_cast<const std::uint8_t*>(k));
    case Kind::Int16:
        return Engine::NumberFormat::ToString(*static_cast<const std::int16_t*>(k));
    case Kind::UInt16:
        return Engine::NumberFormat::ToString(*static_cast<const std::uint16_t*>(k));
    case Kind::Int32:
        return Engine::NumberFormat::ToString(*static_cast<const std::int32_t*>(k));
    case Kind::UInt32:
        return Engine::NumberFormat::ToString(*static_cast<const std::uint32_t*>(k));
    case Kind::Int64:
        return Engine::NumberFormat::ToString(*static_cast<const std::int64_t*>(k));
    case Kind::UInt64:
        return Engine::NumberFormat::ToString(*static_cast<const std::uint64_t*>(k));
    case Kind::Float:
        return Engine::NumberFormat::ToString(*static_cast<const float*>(k));
    case Kind::Double:
        return Engine::NumberFormat::ToString(*static_cast<const double*>(k));
    case Kind::Char16: {
        std::string text;
        Engine::Utf::AppendUtf8(text, *static_cast<const char16_t*>(k));
        return text;
    }
    case Kind::Enum: {
        const std::int64_t n = key.enum_get(k);
        // A value without a name, such as a combination of flags, is written as its number;
        // MakeKey tries names first and then numbers, so both forms return to the same key.
        const std::string* name = key.EnumName(n);
        return name != nullptr ? *name : Engine::NumberFormat::ToString(n);
    }
    default:
        return key.FullName();
    }
}

// The written members of `type`. A list of records asks for the same type over and over, so the
// last answer is kept per thread until the tables are next cleared.
const std::vector<PropertyMetadata>& WrittenProperties(const TypeInfo& type) {
    struct Last {
        const TypeInfo* type = nullptr;
        const std::vector<PropertyMetadata>* properties = nullptr;
        std::uint64_t generation = 0;
    };
    thread_local Last last;
    // The generation is read before the look-up. If a clear falls in between, the older number is
    // remembered, the next call sees a mismatch and looks the list up again.
    const std::uint64_t generation = State().metadata_generation.load(std::memory_order_acquire);
    if (last.type != &type || last.generation != generation) {
        last.properties = &JsonMapper::GetTypeProperties(type);
        last.type = &type;
        last.generation = generation;
    }
    return *last.properties;
}

void WriteObject(const TypeInfo& type, const void* obj, JsonWriter& writer, int depth) {
    writer.WriteObjectStart();
    // FieldAddress takes a mutable pointer because reading shares it; the object is only read from
    // here.
    void* self = const_cast<void*>(obj);
    // A nested object replaces the thread's remembered answer, but this loop refers to the cached
    // list itself and is not disturbed by that.
    for (const PropertyMetadata& p : WrittenProperties(type)) {
        // Properties and constants are in the list but are not written.
        if (!p.IsField || p.IsLiteral) continue;
        // The member's own name is written: renames from the type's attributes are applied only
        // when reading.
        writer.WritePropertyName(p.Info->name);
        const void* value = FieldAddress(type, *p.Info, self);
        if (p.Token != 0) {
            WriteDirect(p.Token, value, writer);
        } else {
            // The depth grows with each nested member, which is what finally stops objects that
            // refer back to themselves.
            WriteValue(*p.Info->type, value, writer, depth + 1);
        }
    }
    writer.WriteObjectEnd();
}

void WriteValue(const TypeInfo& type, const void* obj, JsonWriter& writer, int depth) {
    // Beyond the limit a value is cut off as null instead of failing, so a cyclic graph yields
    // finite JSON. An object exactly at the limit is still written, with its non-direct members as
    // null.
    if (depth > JsonMapper::max_nesting_depth || obj == nullptr) {
        writer.WriteNull();
        return;
    }
    if (const std::uint8_t token = TokenOf(type); token != 0) {
        WriteDirect(token, obj, writer);
        return;
    }
    // Dates and decimals have no fields to write; their importers read these forms back.
    if (&type == Known().DateTime) {
        writer.Write(std::string_view(
            Vexo::Helpers::DateTimeText::Format(*static_cast<const Vexo::Helpers::DateTime*>(obj))));
        return;
    }
    if (&type == Known().Decimal) {
        const auto& d = *static_cast<const Vexo::Helpers::Decimal*>(obj);
        // With scale 0 the units are the number itself and stay exact. Any other scale goes
        // through double, so digits beyond a double's precision are lost.
        if (d.Scale == 0) {
            writer.Write(d.Units);
        } else {
            writer.Write(d.ToDouble());
        }
        return;
    }
    switch (type.kind) {
    case Kind::Pointer:
    case Kind::Nullable: {
        const void* target = type.holder.get(obj);
        if (target == nullptr) {
            writer.WriteNull();
            return;
        }
        // The depth is passed on unchanged: a pointer or nullable adds no level to the JSON, so
        // only real nesting counts towards the limit.
        WriteValue(*type.element, target, writer, depth);
        return;
    }
    // The narrower and unsigned integers get a number form too, which their importers read.
    case Kind::Int8:
        writer.Write(static_cast<std::int32_t>(*static_cast<const std::int8_t*>(obj)));
        return;
    case Kind::Int16:
        writer.Write(static_cast<std::int32_t>(*static_cast<const std::int16_t*>(obj)));
        return;
    case Kind::UInt16:
        writer.Write(static_cast<std::int32_t>(*static_cast<const std::uint16_t*>(obj)));
        return;
    case Kind::UInt32:
        // Widened to 64 bits because values above 2147483647 would turn negative as a signed
        // 32-bit integer.
        writer.Write(static_cast<std::int64_t>(*static_cast<const std::uint32_t*>(obj)));
        return;
    case Kind::UInt64:
        writer.Write(*static_cast<const std::uint64_t*>(obj));
        return;
    case Kind::List:
    case Kind::HashSet:
        writer.WriteArrayStart();
        {
            // One pointer captured, so the callback fits in the function object's own space
            // and no container write allocates.
            const ElementWrite each{type, writer, depth + 1};
            type.container.for_each(obj, [w = &each](const void*, const void* element) {
                WriteValue(*w->type.element, element, w->writer, w->depth);
            });
        }
        writer.WriteArrayEnd();
        return;
    case Kind::Dictionary:
        writer.WriteObjectStart();
        {
            const ElementWrite each{type, writer, depth + 1};
            type.container.for_each(obj, [w = &each](const void* key, const void* value) {
                // The key becomes the property name before its value is written. Two keys with the
                // same text would give the object the same name twice.
                w->writer.WritePropertyName(KeyText(*w->type.key, key));
                WriteValue(*w->type.element, value, w->writer, w->depth);
            });
        }
        writer.WriteObjectEnd();
        return;
    case Kind::Enum: {
        const std::int64_t n = type.enum_get(obj);
        const Kind underlying = type.underlying != nullptr ? type.underlying->kind : Kind::Int32;
        // The value arrives as a signed 64-bit number whatever the enum's base type. Choosing the
        // form by that base keeps 4000000000 of an unsigned 32-bit enum positive, where the last
        // branch would wrap it to -294967296.
        if (underlying == Kind::UInt32 || underlying == Kind::UInt64) {
            writer.Write(static_cast<std::uint64_t>(n));
        } else if (underlying == Kind::Int64) {
            writer.Write(n);
        } else {
            writer.Write(static_cast<std::int32_t>(n));
        }
        return;
    }
    case Kind::Struct:
    case Kind::Class: {
        // A reference to a base type is written with the members of the object's actual type.
        // WriteObject is called directly with the pointer supplied for that type, since the
        // question of the dynamic type has just been answered.
        if (type.dynamic != nullptr) {
            const Engine::Reflect::DynamicRef actual = type.dynamic(obj);
            if (actual.type != nullptr && actual.type != &type) {
                WriteObject(*actual.type, actual.object, writer, depth);
                return;
            }
        }
        WriteObject(type, obj, writer, depth);
        return;
    }
    default:
        // Kinds with no members known to the mapper still have to produce a value, or the property
        // name already written would be left without one.
        writer.WriteObjectStart();
        writer.WriteObjectEnd();
        return;
    }
}

// ---------------------------------------------------------------- reading

[[noreturn]] void ThrowIncomplete() { throw JsonException("Input doesn't evaluate to proper JSON text"); }

class ReadCache;
bool ReadCurrent(const TypeInfo& type, JsonReader& reader, void* dst, bool fresh, ReadCache& cache);

// Reads the next token and converts it into an existing value. `fresh` is false, so an object read
// here replaces the old value as a whole.
bool ReadValue(const TypeInfo& type, JsonReader& reader, void* dst, ReadCache& cache) {
    reader.Read();
    return ReadCurrent(type, reader, dst, false, cache);
}

// Consumes the value that follows, nested arrays and objects whole.
void SkipValue(JsonReader& reader) {
    reader.Read();
    const JsonToken first = reader.Token();
    // A scalar is complete after one token. At the end of input nothing is thrown here either; the
    // caller's next read reports it.
    if (first != JsonToken::ArrayStart && first != JsonToken::ObjectStart) return;
    // Counts open brackets of both kinds. For [1,[2]] the depth goes 1, 2, 1, 0, and the loop ends
    // on the outer closing bracket.
    int depth = 1;
    while (depth > 0) {
        if (!reader.Read()) ThrowIncomplete();
        const JsonToken t = reader.Token();
        if (t == JsonToken::ArrayStart || t == JsonToken::ObjectStart) ++depth;
        if (t == JsonToken::ArrayEnd || t == JsonToken::ObjectEnd) --depth;
    }
}

// Reference-like targets, which take JSON null.
bool TakesNull(const TypeInfo& type) {
    switch (type.kind) {
    case Kind::String:
    case Kind::Class:
    case Kind::List:
    case Kind::HashSet:
    case Kind::Dictionary:
        return true;
    case Kind::Nullable:
        return !type.is_value_type;
    case Kind::Pointer:
        return type.element == nullptr || type.element->kind != Kind::Interface;
    default:
        return false;
    }
}

void ResetToDefault(const TypeInfo& type, void* dst) {
    // Without a factory or an assignment the old value is simply left as it is.
    if (type.create == nullptr || type.assign == nullptr) return;
    const std::shared_ptr<void> fresh = type.create();
    type.assign(dst, fresh.get());
}

// "Null" depends on the kind: holders are emptied, strings and containers become empty, and other
// kinds go back to a newly created default. Callers check TakesNull first where null may be
// illegal.
void SetNull(const TypeInfo& type, void* dst) {
    switch (type.kind) {
    case Kind::Nullable:
    case Kind::Pointer:
        type.holder.reset(dst);
        break;
    case Kind::String:
        static_cast<std::string*>(dst)->clear();
        break;
    case Kind::List:
    case Kind::HashSet:
    case Kind::Dictionary:
        type.container.clear(dst);
        break;
    default:
        ResetToDefault(type, dst);
        break;
    }
}

// Supplies the value for the error text in ImportScalar; the round-trip form shows a double
// exactly as it was read.
std::string ValueText(const JsonReader& reader) {
    switch (reader.Token()) {
    case JsonToken::Int:
        return Engine::NumberFormat::ToString(reader.IntValue());
    case JsonToken::Long:
        return Engine::NumberFormat::ToString(reader.LongValue());
    case JsonToken::Double:
        return Engine::NumberFormat::ToRoundTrip(reader.DoubleValue());
    case JsonToken::Boolean:
        return reader.BoolValue() ? "True" : "False";
    default:
        return reader.StringValue();
    }
}

const ImporterFunc* FindImporter(const ImporterTable& table, const TypeInfo* json, const TypeInfo* target) {
    const auto it = table.find({json, target});
    return it == table.end() ? nullptr : &it->second;
}

// What one read looks up again and again: the records of the types it meets and the importer
// of each (JSON type, target) pair, each found once per read instead of once per value. It
// lives for one read only, so a reset or a newly registered importer is seen by the next read.
class ReadCache {
public:
    const KnownTypes& known = Known();

    const ObjectMetadata& Object(const TypeInfo& type) {
        return Find(objects_, type, &JsonMapper::GetObjectMetadata);
    }
    const ArrayMetadata& Array(const TypeInfo& type) {
        return Find(arrays_, type, &JsonMapper::GetArrayMetadata);
    }

    // The custom importer for the pair, else the built-in one; nullptr for none.
    const ImporterFunc* Importer(const TypeInfo* json, const TypeInfo* target) {
        // A linear scan over a handful of pointer pairs, done before any map look-up. A pair
        // without an importer is remembered too, as nullptr.
        for (std::size_t i = 0; i < importerCount_; ++i) {
            const ImporterSlot& slot = importers_[i];
            if (slot.json == json && slot.target == target) return slot.importer;
        }
        // The tables are fetched on the first conversion, so a read without one never touches the
        // importer lock. Holding them here keeps the returned pointers valid and gives the whole
        // read one consistent set.
        if (tables_ == nullptr) tables_ = State().Importers();
        const ImporterFunc* importer = FindImporter(tables_->custom, json, target);
        if (importer == nullptr) importer = FindImporter(tables_->base, json, target);
        if (importerCount_ < importers_.size()) importers_[importerCount_++] = {json, target, importer};
        return importer;
    }

private:
    static constexpr std::size_t kSlots = 16;

    template <class R> struct Records {
        // The two arrays are parallel and filled up to `count`; later slots are unused.
        std::array<const TypeInfo*, kSlots> types{};
        std::array<const R*, kSlots> records{};
        std::size_t count = 0;
    };
    struct ImporterSlot {
        const TypeInfo* json = nullptr;
        const TypeInfo* target = nullptr;
        const ImporterFunc* importer = nullptr;
    };

    // A read that meets more types than there are slots looks the rest up each time.
    template <class R>
    static const R& Find(Records<R>& cache, const TypeInfo& type, const R& (*get)(const TypeInfo&)) {
        // Compares addresses only. A remembered record is a reference into the process-wide cache,
        // so it must not outlive a clear.
        for (std::size_t i = 0; i < cache.count; ++i)
            if (cache.types[i] == &type) return *cache.records[i];
        const R& record = get(type);
        if (cache.count < kSlots) {
            cache.types[cache.count] = &type;
            cache.records[cache.count++] = &record;
        }
        return record;
    }

    Records<ObjectMetadata> objects_;
    Records<ArrayMetadata> arrays_;
    std::shared_ptr<const ImporterTables> tables_;
    std::array<ImporterSlot, kSlots> importers_{};
    std::size_t importerCount_ = 0;
};

// The scalar token just read, of the type `token` names, into a target of that type; false for
// a token that holds no scalar.
inline bool StoreAt(JsonToken token, const JsonReader& reader, void* dst) {
    if (token == JsonToken::String) {
        *static_cast<std::string*>(dst) = reader.StringValue();
    } else if (token == JsonToken::Int) {
        *static_cast<std::int32_t*>(dst) = reader.IntValue();
    } else if (token == JsonToken::Long) {
        *static_cast<std::int64_t*>(dst) = reader.LongValue();
    } else if (token == JsonToken::Double) {
        *static_cast<double*>(dst) = reader.DoubleValue();
    } else if (token == JsonToken::Boolean) {
        *static_cast<bool*>(dst) = reader.BoolValue();
    } else {
        return false;
    }
    return true;
}

// The scalar token just read into a target of exactly its own type, the common case that needs
// no conversion; false for anything else.
inline bool StoreDirect(const TypeInfo& type, const JsonReader& reader, void* dst, const KnownTypes& k) {
    // Exact matches only, with no widening: a JSON integer for a double member returns false here
    // and goes on to the importers.
    switch (reader.Token()) {
    case JsonToken::Int:
        if (type.kind != Kind::Int32) return false;
        *static_cast<std::int32_t*>(dst) = reader.IntValue();
        return true;
    case JsonToken::Long:
        if (&type != k.Int64) return false;
        *static_cast<std::int64_t*>(dst) = reader.LongValue();
        return true;
    case JsonToken::Double:
        if (&type != k.Double) return false;
        *static_cast<double*>(dst) = reader.DoubleValue();
        return true;
    case JsonToken::Boolean:
        if (&type != k.Bool) return false;
        *static_cast<bool*>(dst) = reader.BoolValue();
        return true;
    case JsonToken::String:
        if (type.kind != Kind::String) return false;
        *static_cast<std::string*>(dst) = reader.StringValue();
        return true;
    default:
        return false;
    }
}

// Tries the ways to store a scalar from cheapest to most general: exact type, nullable of the
// exact type, importer, enum number, implicit conversion, and finally a conversion into a
// pointer's target. The first that applies wins, so their order is part of the behaviour.
void ImportScalar(const TypeInfo& type, JsonReader& reader, void* dst, ReadCache& cache) {
    const KnownTypes& k = cache.known;
    // Exact matches never reach the importer tables, so an importer registered from a JSON type to
    // that same type has no effect here.
    if (StoreDirect(type, reader, dst, k)) return;
    const TypeInfo* json = nullptr;
    const void* value = nullptr;
    std::int32_t i = 0;
    std::int64_t l = 0;
    double d = 0;
    bool b = false;
    // The value is copied into a local of its JSON type so that importers can take it through an
    // untyped pointer; that pointer is good only during this call.
    switch (reader.Token()) {
    case JsonToken::Int:
        i = reader.IntValue();
        json = k.Int32;
        value = &i;
        break;
    case JsonToken::Long:
        l = reader.LongValue();
        json = k.Int64;
        value = &l;
        break;
    case JsonToken::Double:
        d = reader.DoubleValue();
        json = k.Double;
        value = &d;
        break;
    case JsonToken::Boolean:
        b = reader.BoolValue();
        json = k.Bool;
        value = &b;
        break;
    default:
        json = k.String;
        value = &reader.StringValue();
        break;
    }
    if (&type == json) {
        type.assign(dst, value);
        return;
    }
    // Fills the nullable with the value directly when its element is the JSON type itself, such as
    // an integer for a nullable 32-bit integer.
    if (type.kind == Kind::Nullable && type.element == json) {
        json->assign(type.holder.emplace(dst), value);
        return;
    }
    // Comes before the enum and implicit conversions, so a registered importer can override both.
    if (const ImporterFunc* importer = cache.Importer(json, &type)) {
        (*importer)(value, dst);
        return;
    }
    // Stores the number without asking whether the enum has a name for it, so values unknown to
    // this build survive. Enum names given as strings are not handled here and need an importer.
    if (type.kind == Kind::Enum && (json == k.Int32 || json == k.Int64)) {
        type.enum_set(dst, json == k.Int32 ? i : l);
        return;
    }
    if (const Engine::Reflect::ImplicitConversion* conv = type.FindImplicitFrom(*json)) {
        conv->convert(value, dst);
        return;
    }
    if (type.kind == Kind::Pointer && type.element != nullptr) {
        if (const Engine::Reflect::ImplicitConversion* conv = type.element->FindImplicitFrom(*json)) {
            // The pointee is created first and then converted into. If nothing could be created,
            // the code falls through to the error below.
            void* target = type.holder.emplace(dst);
            if (target != nullptr) {
                conv->convert(value, target);
                return;
            }
        }
    }
    throw JsonException("Can't assign value '" + ValueText(reader) + "' (type " + json->FullName() +
                        ") to type " + type.FullName());
}

// A JSON object name as a dictionary key of `key`'s type, stored in `out`.
void MakeKey(const TypeInfo& key, const std::string& name, void* out) {
    switch (key.kind) {
    case Kind::String:
        *static_cast<std::string*>(out) = name;
        return;
    case Kind::Int32:
        *static_cast<std::int32_t*>(out) = JsonImporters::ParseInt32(name);
        return;
    case Kind::Enum: {
        // Names are tried before numbers, the reverse of KeyText, which writes the name where
        // there is one and the number otherwise.
        if (const std::int64_t* number = key.EnumValue(name)) {
            key.enum_set(out, *number);
            return;
        }
        std::int64_t n = 0;
        if (Engine::TryParseInt64(name, n)) {
            key.enum_set(out, n);
            return;
        }
        throw std::invalid_argument("Requested value '" + name + "' was not found.");
    }
    default:
        throw std::invalid_argument("'key' must not be null.");
    }
}

// Equal texts; short names compared a word at a time without a library call.
bool SameName(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const auto word = [](const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    };
    const auto half = [](const char* p) {
        std::uint32_t w;
        std::memcpy(&w, p, 4);
        return w;
    };
    if (n >= 8 && n <= 16) {
        // Two overlapping words cover every length from 8 to 16: for 11 characters they compare
        // bytes 0 to 7 and 3 to 10. The length test above keeps both loads inside the text.
        return word(a.data()) == word(b.data()) && word(a.data() + n - 8) == word(b.data() + n - 8);
    }
    if (n >= 4 && n < 8) {
        // The same overlap with four bytes: for 5 characters, bytes 0 to 3 and 1 to 4.
        return half(a.data()) == half(b.data()) && half(a.data() + n - 4) == half(b.data() + n - 4);
    }
    return a == b;
}

// Fills members from an object whose opening token has been consumed, up to and including its
// closing token. Members absent from the JSON are left as they are, so the caller decides what
// they start from.
void ReadMembers(const TypeInfo& type, JsonReader& reader, void* obj, ReadCache& cache) {
    const ObjectMetadata& meta = cache.Object(type);
    // Created on the first dictionary entry and then overwritten by MakeKey for each further one,
    // which saves an allocation per entry.
    std::shared_ptr<void> key;
    std::string name;
    std::size_t next = 0; // the member expected next, in Order
    for (;;) {
        if (!reader.Read()) ThrowIncomplete();
        if (reader.Token() == JsonToken::ObjectEnd) return;
        std::string_view property = reader.StringValue();
        // The rename happens first, so the deletions and the member look-up below see the new
        // name.
        if (!meta.Renames.empty()) {
            if (const auto rename = meta.Renames.find(property); rename != meta.Renames.end())
                property = rename->second;
        }
        if (!meta.Deletes.empty() && meta.Deletes.find(property) != meta.Deletes.end()) {
            SkipValue(reader);
            continue;
        }
        const NameMap<PropertyMetadata>::value_type* entry = nullptr;
        // JSON usually lists names in member order, so the expected one is tried before the map.
        // With members a, b, c and input a, c, b: a matches at once, c is looked up and moves
        // `next` to 3, and b is looked up and moves it to 2.
        if (next < meta.Order.size() && SameName(meta.Order[next]->first, property)) {
            entry = meta.Order[next++];
        } else if (const auto it = meta.Properties.find(property); it != meta.Properties.end()) {
            entry = &*it;
            next = 0;
            // Finds the position of the member just looked up, so the guess continues from there.
            // The search always ends on it, because each entry of Properties was also added to
            // Order.
            while (next < meta.Order.size() && meta.Order[next] != entry)
                ++next;
            ++next;
        }
        if (entry != nullptr) {
            const PropertyMetadata& p = entry->second;
            // Both branches above leave `next` one past the member found, so next - 1 is its index
            // in Direct as well.
            if (const DirectStore& direct = meta.Direct[next - 1]; direct.Token != JsonToken::None) {
                // A plain field: the value of its own JSON type goes straight in.
                void* field = static_cast<unsigned char*>(obj) + direct.Offset;
                reader.Read();
                // The token is already read, so a null or a value of another type goes to
                // ReadCurrent, not ReadValue, which would read one token too many.
                if (reader.Token() != direct.Token || !StoreAt(direct.Token, reader, field))
                    ReadCurrent(*p.Type, reader, field, false, cache);
                continue;
            }
            // A constant cannot be assigned, but its value still has to be consumed to keep the
            // reader in step with the names.
            if (p.IsLiteral) {
                SkipValue(reader);
            } else if (p.IsField) {
                void* field = FieldAddress(type, *p.Info, obj);
                reader.Read();
                if (!StoreDirect(*p.Type, reader, field, cache.known))
                    ReadCurrent(*p.Type, reader, field, false, cache);
            } else {
                // A property has no address to write to, so the value is read into a temporary and
                // passed to the setter. When the type cannot be created, the value is skipped.
                const std::shared_ptr<void> value = p.Type->create != nullptr ? p.Type->create() : nullptr;
                if (value == nullptr) {
                    SkipValue(reader);
                    continue;
                }
                ReadValue(*p.Type, reader, value.get(), cache);
                // A read-only property still has its value converted, so a bad value throws even
                // though the result is dropped. After a JSON null the setter is called with the
                // emptied value.
                if (p.Info->CanWrite()) p.Info->set(MemberOwner(type, *p.Info, obj), value.get());
            }
        } else if (meta.IsDictionary) {
            name.assign(property);
            if (key == nullptr) key = meta.ParameterType->create();
            MakeKey(*meta.ParameterType, name, key.get());
            // The entry is inserted before its value is read, and the value goes straight into the
            // slot. A null slot means the key exists already, so repeated names in a dictionary
            // throw.
            void* slot = type.container.insert_key(obj, key.get());
            if (slot == nullptr) {
                throw std::invalid_argument("The key is already present: " + name);
            }
            ReadValue(*meta.ElementType, reader, slot, cache);
        } else {
            // Unknown names are skipped whole, so JSON with additional members still loads.
            SkipValue(reader);
        }
    }
}

[[noreturn]] void ThrowCannotCreate(const TypeInfo& type) {
    throw std::invalid_argument("Cannot create an instance of " + type.FullName() +
                                ": it is abstract, an interface or has no parameterless constructor");
}

void ReadObject(const TypeInfo& type, JsonReader& reader, void* dst, bool fresh, ReadCache& cache) {
    if (type.kind == Kind::Dictionary) {
        // The target is emptied first and filled in place: old entries are never merged with new
        // ones, and a failure midway leaves those read so far.
        type.container.clear(dst);
        ReadMembers(type, reader, dst, cache);
        return;
    }
    if (type.IsRecord() || type.kind == Kind::Interface || type.kind == Kind::Unknown) {
        if (type.create == nullptr || type.is_abstract) ThrowCannotCreate(type);
        // A newly made object already holds its defaults, so it can be filled directly without a
        // second one.
        if (fresh) {
            ReadMembers(type, reader, dst, cache);
            return;
        }
        // The members are read into a new instance that then replaces the old value. Members
        // missing from the JSON therefore get the type's own defaults, not what `dst` held before,
        // and an exception leaves `dst` unchanged.
        const std::shared_ptr<void> made = type.create();
        ReadMembers(type, reader, made.get(), cache);
        type.assign(dst, made.get());
        return;
    }
    // Anything else starts over from its default and has no members to fill.
    if (!fresh) ResetToDefault(type, dst);
    ReadMembers(type, reader, dst, cache);
}

// The common list of numbers: its numbers are gathered first and stored in one go, so a short
// list is one allocation of its own size instead of one per doubling, and no element costs a
// call. A failure still leaves every number read so far in the list.
void ReadInt32List(const TypeInfo& element, JsonReader& reader, std::vector<std::int32_t>& list,
                   ReadCache& cache) {
    constexpr std::size_t kGathered = 32;
    std::array<std::int32_t, kGathered> gathered;
    std::size_t count = 0;
    // Appends what has been gathered and sets the count to zero, so calling it again with nothing
    // new adds nothing.
    const auto store = [&] {
        list.insert(list.end(), gathered.begin(), gathered.begin() + static_cast<std::ptrdiff_t>(count));
        count = 0;
    };
    list.clear();
    try {
        for (;;) {
            if (!reader.Read()) ThrowIncomplete();
            if (reader.Token() == JsonToken::ArrayEnd) break;
            if (reader.Token() == JsonToken::Int) {
                // A full buffer is flushed before the next number: 70 integers go in as 32, 32 and
                // 6.
                if (count == kGathered) store();
                gathered[count++] = reader.IntValue();
                continue;
            }
            // The gathered numbers must go in before this element, or it would end up ahead of
            // them. The element is then converted in place in the list.
            store();
            ReadCurrent(element, reader, &list.emplace_back(), true, cache);
        }
    } catch (...) {
        // Keeps the numbers gathered before the failure, then lets the exception continue.
        store();
        throw;
    }
    store();
}

void ReadArray(const TypeInfo& type, JsonReader& reader, void* dst, ReadCache& cache) {
    const ArrayMetadata& meta = cache.Array(type);
    const TypeInfo& element = *meta.ElementType;
    if (&type == cache.known.Int32List) {
        ReadInt32List(element, reader, *static_cast<std::vector<std::int32_t>*>(dst), cache);
        return;
    }
    if (meta.ArrayType == ArrayMetadata::List) {
        type.container.clear(dst);
        for (;;) {
            if (!reader.Read()) ThrowIncomplete();
            if (reader.Token() == JsonToken::ArrayEnd) return;
            // The slot is added before its value is read, so if the conversion throws, the list
            // ends with a default element. A slot is new, hence `fresh` is true and records are
            // filled in place.
            void* slot = type.container.append(dst);
            if (!StoreDirect(element, reader, slot, cache.known))
                ReadCurrent(element, reader, slot, true, cache);
        }
    }
    type.container.clear(dst);
    if (element.create == nullptr) ThrowCannotCreate(element);
    // One scratch element serves the whole set, since a set must know the value before placing it.
    // `fresh` is false so that a record starts over from its defaults and takes nothing from the
    // element before it.
    const std::shared_ptr<void> item = element.create();
    for (;;) {
        if (!reader.Read()) ThrowIncomplete();
        if (reader.Token() == JsonToken::ArrayEnd) return;
        ReadCurrent(element, reader, item.get(), false, cache);
        type.container.insert(dst, item.get());
    }
}

// Like SkipValue, but for an array or object whose opening token is already consumed, which is why
// the depth starts at 1.
void SkipRest(JsonReader& reader) {
    int depth = 1;
    while (depth > 0) {
        if (!reader.Read()) ThrowIncomplete();
        const JsonToken t = reader.Token();
        if (t == JsonToken::ArrayStart || t == JsonToken::ObjectStart) ++depth;
        if (t == JsonToken::ArrayEnd || t == JsonToken::ObjectEnd) --depth;
    }
}

// Converts the token just read into `dst` (a constructed value of `type`; `fresh` when it
// is newly made). False for a null result: JSON null (the target set to none) or no value.
bool ReadCurrent(const TypeInfo& type, JsonReader& reader, void* dst, bool fresh, ReadCache& cache) {
    switch (reader.Token()) {
    case JsonToken::None:
    case JsonToken::ArrayEnd:
    case JsonToken::ObjectEnd:
    case JsonToken::PropertyName:
        // The target is left untouched in these cases.
        return false;
    case JsonToken::Null:
        if (!TakesNull(type))
            throw JsonException("Can't assign null to an instance of type " + type.FullName());
        SetNull(type, dst);
        return false;
    case JsonToken::Int:
    case JsonToken::Long:
    case JsonToken::Double:
    case JsonToken::String:
    case JsonToken::Boolean:
        // Scalars go on before holders are opened: ImportScalar deals with pointers and nullables
        // itself, so an importer can be registered for the pointer type as a whole.
        ImportScalar(type, reader, dst, cache);
        return true;
    case JsonToken::ArrayStart:
    case JsonToken::ObjectStart:
        break;
    }
    if (type.kind == Kind::Pointer || type.kind == Kind::Nullable) {
        // An object or array needs something to be read into, so the holder is filled with a new
        // value first, and that value is marked fresh.
        void* target = type.holder.emplace != nullptr ? type.holder.emplace(dst) : nullptr;
        if (target == nullptr) ThrowCannotCreate(*type.element);
        // No value (an array skipped in place of a record) leaves the holder empty, not holding
        // the default it was just given.
        if (ReadCurrent(*type.element, reader, target, true, cache)) return true;
        SetNull(type, dst);
        return false;
    }
    // Tested before the collection kinds: an object given for a list resets the list to its
    // default, and its members are skipped.
    if (reader.Token() == JsonToken::ObjectStart) {
        ReadObject(type, reader, dst, fresh, cache);
        return true;
    }
    if (type.kind == Kind::List || type.kind == Kind::HashSet) {
        ReadArray(type, reader, dst, cache);
        return true;
    }
    // An array where no collection is declared: skipped whole, so the rest still maps.
    SkipRest(reader);
    // The target must not keep an old value that the JSON meant to replace; types that cannot take
    // null stay as they were.
    if (TakesNull(type)) SetNull(type, dst);
    return false;
}

// The dynamic value of the token just read (null for no value, JSON null or a closing token).
JsonData ReadDataCurrent(JsonReader& reader) {
    switch (reader.Token()) {
    case JsonToken::String:
        return JsonData(reader.StringValue());
    case JsonToken::Int:
        return JsonData(reader.IntValue());
    case JsonToken::Long:
        return JsonData(reader.LongValue());
    case JsonToken::Double:
        return JsonData(reader.DoubleValue());
    case JsonToken::Boolean:
        return JsonData(reader.BoolValue());
    case JsonToken::ArrayStart: {
        JsonData array;
        // Sets the type even before an element is added, so an empty [] still comes out as an
        // array.
        array.SetJsonType(JsonType::Array);
        // The end is told by the token before an element, so a nested array's own end does
        // not close this one.
        for (;;) {
            if (!reader.Read()) ThrowIncomplete();
            if (reader.Token() == JsonToken::ArrayEnd) return array;
            array.Add(ReadDataCurrent(reader));
        }
    }
    case JsonToken::ObjectStart: {
        JsonData object;
        object.SetJsonType(JsonType::Object);
        for (;;) {
            if (!reader.Read()) ThrowIncomplete();
            if (reader.Token() == JsonToken::ObjectEnd) return object;
            // Copied, because reading the value moves the reader on and its string may then hold
            // something else.
            const std::string name = reader.StringValue();
            if (!reader.Read()) ThrowIncomplete();
            object.Set(name, ReadDataCurrent(reader));
        }
    }
    default:
        return JsonData();
    }
}

JsonData ReadData(JsonReader& reader) {
    reader.Read();
    return ReadDataCurrent(reader);
}

} // namespace

std::string JsonMapper::ToJson(const void* obj, const TypeInfo& type, bool escape) {
    MapperState& state = State();
    std::lock_guard lock(state.writer_lock);
    state.writer.Reset(escape);
    WriteValue(type, obj, state.writer, 0);
    // The text is copied into the result before the lock is released, so the next caller can reset
    // the writer freely.
    return state.writer.Text();
}

std::string JsonMapper::ToJsonPretty(const void* obj, const TypeInfo& type, bool escape) {
    MapperState& state = State();
    std::lock_guard lock(state.writer_lock);
    JsonWriter& writer = state.writer;
    writer.Reset(escape);
    writer.PrettyPrint(true);
    // The writer is shared, so pretty printing must be switched off on both ways out; otherwise a
    // later ToJson would inherit the setting and a leftover indentation.
    try {
        WriteValue(type, obj, writer, 0);
    } catch (...) {
        writer.PrettyPrint(false);
        writer.Indentation(0);
        throw;
    }
    writer.PrettyPrint(false);
    writer.Indentation(0);
    return writer.Text();
}

// Uses the caller's writer without the shared lock and without resetting it, so the value is added
// to whatever the writer already holds.
void JsonMapper::ToJson(const void* obj, const TypeInfo& type, JsonWriter& writer) {
    WriteValue(type, obj, writer, 0);
}

std::shared_ptr<void> JsonMapper::ToObject(std::string_view json, const TypeInfo& type) {
    JsonReader reader(json, JsonReader::Borrowed{});
    return ToObject(reader, type);
}

std::shared_ptr<void> JsonMapper::ToObject(JsonReader& reader, const TypeInfo& type) {
    reader.Read();
    switch (reader.Token()) {
    case JsonToken::None:
    case JsonToken::ArrayEnd:
    case JsonToken::ObjectEnd:
    case JsonToken::PropertyName:
        // No value is reported as null, not as an error, so empty input gives a null result.
        return nullptr;
    case JsonToken::Null:
        if (!TakesNull(type))
            throw JsonException("Can't assign null to an instance of type " + type.FullName());
        return nullptr;
    default:
        break;
    }
    // Checked after the null cases, so JSON null is accepted even for a class that cannot be
    // created.
    if (type.create == nullptr || type.is_abstract) ThrowCannotCreate(type);
    std::shared_ptr<void> result = type.create();
    ReadCache cache;
    // False here means that no value could be used, for example an array where a record was asked
    // for; the default object just made is then discarded.
    if (!ReadCurrent(type, reader, result.get(), true, cache)) return nullptr;
    return result;
}

// Overwrites an existing value. A record in `target` is replaced as a whole, so members the JSON
// leaves out return to their defaults.
void JsonMapper::ReadInto(JsonReader& reader, const TypeInfo& type, void* target) {
    ReadCache cache;
    ReadValue(type, reader, target, cache);
}

JsonData JsonMapper::ToObject(std::string_view json) {
    JsonReader reader(json, JsonReader::Borrowed{});
    return ToObject(reader);
}

JsonData JsonMapper::ToObject(JsonReader& reader) { return ReadData(reader); }

JsonData JsonMapper::ToObject(std::istream& source) {
    JsonReader reader(&source);
    return ReadData(reader);
}

// Replaces an earlier importer for the same pair. Reads that have already fetched their tables
// finish with the old ones.
void JsonMapper::RegisterImporter(const TypeInfo& json, const TypeInfo& target, ImporterFunc importer) {
    State().ChangeCustomImporters([&](ImporterTable& custom) {
        custom[{&json, &target}] = std::move(importer);
    });
}

// Also removes the start-up extras, which live in the same table; the base importers stay, and
// ResetForTests brings the extras back.
void JsonMapper::UnregisterImporters() {
    State().ChangeCustomImporters([](ImporterTable& custom) { custom.clear(); });
}

const std::vector<const TypeInfo*>& JsonMapper::SerializedTypes() {
    // These are the types TokenOf gives a code. A new directly written type has to be added there,
    // in WriteDirect and here.
    static const std::vector<const TypeInfo*> types = {
        &TypeOf<std::string>(),
        &TypeOf<double>(),
        &TypeOf<float>(),
        &TypeOf<std::uint8_t>(),
        &TypeOf<char16_t>(),
        &TypeOf<std::int32_t>(),
        &TypeOf<bool>(),
        &TypeOf<std::int64_t>(),
        &TypeOf<Engine::Quaternion>(),
        &TypeOf<Engine::Vector4>(),
        &TypeOf<Engine::Vector3>(),
        &TypeOf<Engine::Vector2>(),
        &TypeOf<Engine::Rect>(),
        &TypeOf<Engine::Color>(),
    };
    return types;
}

// The reference stays valid until the caches are cleared, so callers must not keep it beyond one
// read or write.
const ObjectMetadata& JsonMapper::GetObjectMetadata(const TypeInfo& type) {
    MapperState& state = State();
    return Cached(state.object_lock, state.object_metadata, type, &BuildObjectMetadata);
}

const ArrayMetadata& JsonMapper::GetArrayMetadata(const TypeInfo& type) {
    MapperState& state = State();
    return Cached(state.array_lock, state.array_metadata, type, &BuildArrayMetadata);
}

const std::vector<PropertyMetadata>& JsonMapper::GetTypeProperties(const TypeInfo& type) {
    MapperState& state = State();
    return Cached(state.properties_lock, state.type_properties, type, &BuildTypeProperties);
}

void JsonMapper::ResetForTests() {
    MapperState& state = State();
    // Each step takes and releases its own locks; the writer lock comes last and covers only the
    // writer, so these locks are never nested.
    ClearMetadataCaches();
    state.ResetImporters();
    std::lock_guard lock(state.writer_lock);
    state.writer.Reset(false);
    state.writer.PrettyPrint(false);
    state.writer.Indentation(0);
}

std::string PropertyMetadata::ToString() const {
    const auto flag = [](bool b) { return b ? "True" : "False"; };
    // Records made by BuildTypeProperties leave `Type` unset, so the type is taken from the
    // member; a record with neither shows an empty text.
    const TypeInfo* shown = Type != nullptr ? Type : (Info != nullptr ? Info->type : nullptr);
    return "Info: " + (Info != nullptr ? Info->name : std::string()) + " IsField: " + flag(IsField) +
           " IsLiteral: " + flag(IsLiteral) +
           " Type: " + (shown != nullptr ? shown->FullName() : std::string()) +
           " Token: " + std::to_string(Token);
}

} // namespace WJson
