/*
 * Supplies the sample records, their reflection setup and one fully filled value for checks of XML
 * reading and writing. EnsureRegistered hands Register to the registry, where names are tied to
 * members, accessor pairs and a base class. It has to run before a record goes through the XML
 * code, and XmlFuzz::Run calls it first. FullTree gives a Tree to write, and the equality
 * operators tell whether a copy read back carries the same values. The registry is the state these
 * pieces share; the records themselves are plain values.
 */
#pragma once

// Records that show the XML form: nested records, lists, dictionaries, pointers, optionals,
// dates, decimals, a property, a recursive chain and a subclass behind a base pointer.
#include "Engine/core/Vector3.h"
#include "Engine/reflect/EngineTypes.h"
#include "Engine/reflect/ModuleBuilder.h"
#include "ExternalShared/serialization/DateHelper.h"
#include "ExternalShared/serialization/Decimal.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace XmlTest {

enum class Mood { Calm = 0, Angry = 1 };

struct Leaf {
    std::string name;
    int count = 0;
    std::vector<std::string> tags;
    friend bool operator==(const Leaf&, const Leaf&) = default;
};

// The defaults matter as well as the types: title is not empty and extra is not null, so an empty
// text or a null that gets lost on the way leaves a visible difference from the value that was
// written.
struct Tree {
    std::string title = "untitled";
    int id = 0;
    double ratio = 0;
    float scale = 0;
    bool open = false;
    std::int64_t big = 0;
    std::uint8_t byte = 0;
    std::uint64_t huge = 0;
    char16_t letter = u'a';
    Mood mood = Mood::Calm;
    Leaf main;
    std::shared_ptr<Leaf> extra = std::make_shared<Leaf>();
    std::vector<Leaf> leaves;
    std::vector<std::shared_ptr<Leaf>> shared;
    std::vector<int> numbers;
    std::map<std::string, int> scores;
    std::optional<int> maybe;
    std::optional<std::string> note;
    Vexo::Helpers::DateTime when;
    Vexo::Helpers::Decimal price;
    Engine::Vector3 position;
    // Not registered as a field: Register exposes it as the property Level, so reading and writing
    // go through SetLevel and Level().
    int level_ = 0;
    int Level() const { return level_; }
    void SetLevel(int value) { level_ = value; }
};

// Compares the leaves, not the addresses, because a tree read back owns new Leaf objects. Two
// nulls are equal; a null and a Leaf are not.
inline bool SameLeaf(const std::shared_ptr<Leaf>& a, const std::shared_ptr<Leaf>& b) {
    return a == nullptr ? b == nullptr : b != nullptr && *a == *b;
}

// Written by hand because a defaulted comparison would compare the shared pointers by address. A
// field added to Tree must be added here too, or a difference in it goes unnoticed. The size check
// comes first so that the loop may index both lists.
inline bool operator==(const Tree& a, const Tree& b) {
    if (a.shared.size() != b.shared.size()) return false;
    for (std::size_t i = 0; i < a.shared.size(); ++i)
        if (!SameLeaf(a.shared[i], b.shared[i])) return false;
    return a.title == b.title && a.id == b.id && a.ratio == b.ratio && a.scale == b.scale && a.open == b.open &&
           a.big == b.big && a.byte == b.byte && a.huge == b.huge && a.letter == b.letter && a.mood == b.mood &&
           a.main == b.main && SameLeaf(a.extra, b.extra) && a.leaves == b.leaves && a.numbers == b.numbers &&
           a.scores == b.scores && a.maybe == b.maybe && a.note == b.note && a.when.Ticks == b.when.Ticks &&
           a.price == b.price && a.position.x == b.position.x && a.position.y == b.position.y &&
           a.position.z == b.position.z && a.level_ == b.level_;
}

struct Chain {
    int depth = 0;
    std::shared_ptr<Chain> next;
};

struct Animal {
    int legs = 4;
    virtual ~Animal() = default;
};
struct Dog : Animal {
    bool barks = true;
};
struct Pen {
    std::shared_ptr<Animal> pet;
};

inline void Register(Engine::Reflect::ModuleBuilder& m) {
    const char* ns = "XmlTest";
    m.Enum<Mood>("Mood", ns).Value("Calm", Mood::Calm).Value("Angry", Mood::Angry);
    m.Class<Leaf>("Leaf", ns).Field("name", &Leaf::name).Field("count", &Leaf::count).Field("tags", &Leaf::tags);
    m.Class<Tree>("Tree", ns)
        .Field("title", &Tree::title)
        .Field("id", &Tree::id)
        .Field("ratio", &Tree::ratio)
        .Field("scale", &Tree::scale)
        .Field("open", &Tree::open)
        .Field("big", &Tree::big)
        .Field("byte", &Tree::byte)
        .Field("huge", &Tree::huge)
        .Field("letter", &Tree::letter)
        .Field("mood", &Tree::mood)
        .Field("main", &Tree::main)
        .Field("extra", &Tree::extra)
        .Field("leaves", &Tree::leaves)
        .Field("shared", &Tree::shared)
        .Field("numbers", &Tree::numbers)
        .Field("scores", &Tree::scores)
        .Field("maybe", &Tree::maybe)
        .Field("note", &Tree::note)
        .Field("when", &Tree::when)
        .Field("price", &Tree::price)
        .Field("position", &Tree::position)
        .Property("Level", &Tree::Level, &Tree::SetLevel);
    m.Class<Chain>("Chain", ns).Field("depth", &Chain::depth).Field("next", &Chain::next);
    m.Class<Animal>("Animal", ns).Field("legs", &Animal::legs);
    m.Class<Dog>("Dog", ns).Base<Animal>().Field("barks", &Dog::barks);
    m.Class<Pen>("Pen", ns).Field("pet", &Pen::pet);
}

// Values sit where a narrow or careless conversion shows: big needs more than 32 bits, byte is
// above 127, huge is 2^64 - 1 and so beyond a signed 64-bit integer, and title holds markup
// characters and quotes.
inline Tree FullTree() {
    Tree t;
    t.title = "Oak <&> \"tall\"";
    t.id = -42;
    t.ratio = 0.1;
    t.scale = 1.5f;
    t.open = true;
    t.big = -9000000000;
    t.byte = 200;
    t.huge = 18446744073709551615u;
    t.letter = u'\u00e9';
    t.mood = Mood::Angry;
    t.main = {"root", 3, {"a", "", "b c"}};
    t.extra = nullptr;
    t.leaves = {{"one", 1, {}}, {"two", 2, {"x"}}};
    t.shared = {std::make_shared<Leaf>(Leaf{"s", 7, {}}), nullptr};
    t.numbers = {1, -2, 3};
    t.scores = {{"alice", 10}, {"bob", -1}};
    // Zero and the empty text are held values here, unlike the nullopt defaults, so the two states
    // must stay apart.
    t.maybe = 0;
    t.note = "";
    t.when = Vexo::Helpers::DateTime::FromParts(2024, 3, 5, 7, 8, 9, 999);
    t.price = {1250, 2};
    t.position = {1.25f, -2.5f, 1e-8f};
    t.level_ = 12;
    return t;
}

inline void EnsureRegistered() {
    using Engine::Reflect::Registry;
    // Looking each module up first makes repeated calls harmless, which XmlFuzz::Run needs as it
    // calls this for each input.
    if (Registry::FindModule(Engine::Reflect::kEngineModuleName) == nullptr) Engine::Reflect::RegisterEngineModule();
    if (Registry::FindModule("XmlTest") == nullptr) Registry::RegisterModule("XmlTest", &Register);
}

} // namespace XmlTest
