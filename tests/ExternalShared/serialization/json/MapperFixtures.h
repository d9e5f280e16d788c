/*
 * Declares small record types and describes them to the engine's reflection registry, so that
 * mapper tests can run against known members. The structs are plain data; what counts as private,
 * ignored, renamed or constant is stated in the registration, not by C++ access. A test calls
 * EnsureRegistered first, which adds the engine's value types and then this module through
 * RegisterTypes. The static members are shared by the whole test binary, so a test that changes
 * one must put it back.
 */
#pragma once

// Small record types that show the mapper's member selection, conversions and nesting.
#include "Engine/core/Color.h"
#include "Engine/core/Rect.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/reflect/EngineTypes.h"
#include "Engine/reflect/ModuleBuilder.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace MapperTest {

using Engine::Reflect::MemberFlags;

enum class Suit { Hearts = 0, Spades = 1, Clubs = 2 };
// High doesn't fit in 32 bits, so a conversion that passes through int would lose it; Low covers
// the negative side.
enum class Wide : std::int64_t { Low = -2, High = 5000000000 };
// Top is 2147483648, one more than the largest signed 32-bit value, so it must be handled as
// unsigned to stay positive.
enum class Bits : std::uint32_t { Clear = 0, Top = 0x80000000u };

// Enumerations over wide and unsigned integers.
struct Wides {
    Wide wide = Wide::Low;
    Bits bits = Bits::Top;
};

// a: public; b: property; c: private and marked; hidden: private; ignored: public but ignored;
// s_plain / s_marked: statics without and with the mark; kMax: a constant.
struct Members {
    int a = 1;
    int ignored = 4;
    // Registered under the name "b" through B and SetB, so the trailing underscore never appears
    // in the registered name.
    int b_ = 0;
    // Public in C++ so that RegisterTypes can take its address; the Private flag there is what
    // makes it private to the mapper. The same holds for hidden_.
    int c_ = 2;
    int hidden_ = 3;
    static inline int s_plain = 6;
    static inline int s_marked = 7;
    static inline const int kMax = 99;
    int B() const { return b_; }
    void SetB(int value) { b_ = value; }
};

// The type as a whole opts in to its statics, so total needs no mark of its own, while skipped
// opts out again with JsonIgnore.
struct Statics {
    int x = 0;
    static inline int total = 5;
    static inline int skipped = 8;
    static inline const int kConst = 1;
};

// Registered with a rename from "old" to "score" and a deletion of "gone", although gone is also
// registered as a field.
struct Renamed {
    int score = 0;
    int gone = 0;
};

// Its only field is both registered and named in a deletion.
struct Deleting {
    int score = 0;
};

struct Nested {
    int level = 0;
    // A null pointer ends the chain. Linking a chain back to itself would form a cycle of shared
    // pointers, which is never freed.
    std::shared_ptr<Nested> next;
};

struct Tag {
    std::string text;
};

// Records held through a pointer and an optional, between plain members.
struct Holders {
    int before = 0;
    // Null by default, just as the two optionals below are empty, so a default Holders shows each
    // kind of absent value.
    std::shared_ptr<Nested> child;
    std::optional<Tag> tag;
    std::optional<int> number;
    int after = 0;
};

// One member for each kind of conversion: numbers of several widths, text, engine types,
// containers, an enumeration, absent values and nested records.
struct Values {
    double d = 0;
    float f = 0;
    std::string s;
    bool flag = false;
    std::int64_t big = 0;
    std::uint8_t byte = 0;
    char16_t ch = u'a';
    Engine::Vector2 v2;
    Engine::Vector3 v3;
    Engine::Rect r;
    Engine::Color col;
    std::vector<int> list;
    // JSON property names are strings, so the integer keys here and the enumeration keys of bySuit
    // need a text form.
    std::map<int, std::string> byInt;
    std::map<Suit, int> bySuit;
    Suit suit = Suit::Hearts;
    std::optional<int> maybe;
    std::shared_ptr<Nested> child;
    std::set<int> tags;
    Tag tag;
    std::uint16_t small = 0;
    // Its upper half lies beyond the signed 64-bit range.
    std::uint64_t huge = 0;
};

struct Base {
    int basePublic = 1;
    int baseProtected = 2;
    // As in Members, the access levels exist only in the registration flags, so Derived and the
    // tests can reach this in C++.
    int basePrivate = 3;
    static inline int baseStatic = 9;
    virtual ~Base() = default;
};

struct Derived : Base {
    int own = 4;
    int ownPrivate = 5;
};

struct Clash : Base {
    // Hides the inherited member instead of replacing it: a Clash object holds two integers of
    // this name, its own starting at 0 and Base's starting at 1. Both are registered under the
    // same name, one on each type.
    int basePublic = 0;
};

// Shaped like the offline analytics queue and the content-bundle data.
struct AnalyticsEntry {
    std::int64_t RequestTime = 0;
    std::string URL;
};

struct AnalyticsHolder {
    // The entries are held through pointers, so an element may be null as well as a record.
    std::vector<std::shared_ptr<AnalyticsEntry>> Entries;
};

struct VexoBundleData {
    std::map<int, int> OfflineBundleVersion;
    int CurrentGameVersion = 0;
    int CurrentBundleVersion = 0;
};

// The strings given here are the names the registry knows; renaming a C++ member doesn't change
// them, but changing a string does.
inline void RegisterTypes(Engine::Reflect::ModuleBuilder& m) {
    const char* ns = "MapperTest";
    m.Enum<Suit>("Suit", ns)
        .Value("Hearts", Suit::Hearts)
        .Value("Spades", Suit::Spades)
        .Value("Clubs", Suit::Clubs);
    m.Enum<Wide>("Wide", ns).Value("Low", Wide::Low).Value("High", Wide::High);
    m.Enum<Bits>("Bits", ns).Value("Clear", Bits::Clear).Value("Top", Bits::Top);
    m.Class<Wides>("Wides", ns).Field("wide", &Wides::wide).Field("bits", &Wides::bits);
    // Each member carries a different mix of visibility and JSON flags. The mark is given to a
    // private field, a static and a constant, and an unmarked member of the first two kinds stands
    // beside them for comparison.
    m.Class<Members>("Members", ns)
        .Field("a", &Members::a)
        .Field("ignored", &Members::ignored, MemberFlags::JsonIgnore)
        .Property("b", &Members::B, &Members::SetB)
        .Field("c", &Members::c_, MemberFlags::Private | MemberFlags::JsonSerialize)
        .Field("hidden", &Members::hidden_, MemberFlags::Private)
        .StaticField("s_plain", &Members::s_plain)
        .StaticField("s_marked", &Members::s_marked, MemberFlags::JsonSerialize)
        .Constant("kMax", &Members::kMax, MemberFlags::JsonSerialize);
    m.Class<Statics>("Statics", ns)
        .SerializeStatics()
        .Field("x", &Statics::x)
        .StaticField("total", &Statics::total)
        .StaticField("skipped", &Statics::skipped, MemberFlags::JsonIgnore)
        .Constant("kConst", &Statics::kConst);
    m.Class<Renamed>("Renamed", ns)
        .Rename("old", "score")
        .Delete("gone")
        .Field("score", &Renamed::score)
        .Field("gone", &Renamed::gone);
    m.Class<Deleting>("Deleting", ns).Delete("score").Field("score", &Deleting::score);
    m.Class<Nested>("Nested", ns).Field("level", &Nested::level).Field("next", &Nested::next);
    // Besides its field, Tag gets a conversion from a 32-bit integer: 7 becomes a Tag whose text
    // is "#7".
    m.Struct<Tag>("Tag", ns).Field("text", &Tag::text).ImplicitFrom<std::int32_t>([](const std::int32_t& n) {
        // Appended rather than concatenated: GCC 12 at -O3 warns falsely on "#" + text.
        Tag tag{"#"};
        tag.text += std::to_string(n);
        return tag;
    });
    m.Class<Holders>("Holders", ns)
        .Field("before", &Holders::before)
        .Field("child", &Holders::child)
        .Field("tag", &Holders::tag)
        .Field("number", &Holders::number)
        .Field("after", &Holders::after);
    m.Class<Values>("Values", ns)
        .Field("d", &Values::d)
        .Field("f", &Values::f)
        .Field("s", &Values::s)
        .Field("flag", &Values::flag)
        .Field("big", &Values::big)
        .Field("byte", &Values::byte)
        .Field("ch", &Values::ch)
        .Field("v2", &Values::v2)
        .Field("v3", &Values::v3)
        .Field("r", &Values::r)
        .Field("col", &Values::col)
        .Field("list", &Values::list)
        .Field("byInt", &Values::byInt)
        .Field("bySuit", &Values::bySuit)
        .Field("suit", &Values::suit)
        .Field("maybe", &Values::maybe)
        .Field("child", &Values::child)
        .Field("tags", &Values::tags)
        .Field("tag", &Values::tag)
        .Field("small", &Values::small)
        .Field("huge", &Values::huge);
    m.Class<Base>("Base", ns)
        .Field("basePublic", &Base::basePublic)
        .Field("baseProtected", &Base::baseProtected, MemberFlags::Protected | MemberFlags::JsonSerialize)
        .Field("basePrivate", &Base::basePrivate, MemberFlags::Private | MemberFlags::JsonSerialize)
        .StaticField("baseStatic", &Base::baseStatic, MemberFlags::Protected | MemberFlags::JsonSerialize);
    // Base links Derived to the registration of its parent, so only the members Derived adds are
    // listed here.
    m.Class<Derived>("Derived", ns)
        .Base<Base>()
        .Field("own", &Derived::own)
        .Field("ownPrivate", &Derived::ownPrivate, MemberFlags::Private | MemberFlags::JsonSerialize);
    m.Class<Clash>("Clash", ns).Base<Base>().Field("basePublic", &Clash::basePublic);
    m.Class<AnalyticsEntry>("AnalyticsEntry", ns)
        .Field("RequestTime", &AnalyticsEntry::RequestTime)
        .Field("URL", &AnalyticsEntry::URL);
    m.Class<AnalyticsHolder>("AnalyticsHolder", ns).Field("Entries", &AnalyticsHolder::Entries);
    m.Class<VexoBundleData>("VexoBundleData", ns)
        .Field("OfflineBundleVersion", &VexoBundleData::OfflineBundleVersion)
        .Field("CurrentGameVersion", &VexoBundleData::CurrentGameVersion)
        .Field("CurrentBundleVersion", &VexoBundleData::CurrentBundleVersion);
}

// Registers the engine's value types and these fixtures once per test binary.
inline void EnsureRegistered() {
    using Engine::Reflect::Registry;
    // Looking the module up first makes repeated calls harmless: each test can call this without
    // registering the types twice.
    if (Registry::FindModule(Engine::Reflect::kEngineModuleName) == nullptr)
        Engine::Reflect::RegisterEngineModule();
    if (Registry::FindModule("MapperTest") == nullptr) Registry::RegisterModule("MapperTest", &RegisterTypes);
}

} // namespace MapperTest
