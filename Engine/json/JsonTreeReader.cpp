#include "Engine/json/JsonTreeReader.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine::JsonTreeReader {

namespace {

using Members = Tree::object_t::Container;

// Objects up to this size look for a repeated key by a scan; larger ones keep a key index.
constexpr std::size_t ScanLimit = 16;

struct OpenContainer {
    Tree* value = nullptr;
    std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
};

// The parser's event handler: it places each value straight into its container, where the
// library's own tree builder would search the parent object once per key.
class Builder {
public:
    explicit Builder(const JsonLimits& limits) : limits_(limits) {}

    Tree& Root() { return root_; }
    const std::string& Failure() const { return failure_; }
    Refusal Kind() const { return kind_; }

    bool null() { return Place(Tree(nullptr)); }
    bool boolean(bool value) { return Place(Tree(value)); }
    bool number_integer(Tree::number_integer_t value) { return Place(Tree(value)); }
    bool number_unsigned(Tree::number_unsigned_t value) { return Place(Tree(value)); }
    bool number_float(Tree::number_float_t value, const std::string&) { return Place(Tree(value)); }
    bool string(std::string& value) { return Place(Tree(std::move(value))); }
    bool binary(Tree::binary_t&) { return Fail(Refusal::Malformed, "binary values are not JSON"); }

    bool start_object(std::size_t) { return Open(Tree::object()); }
    bool start_array(std::size_t) { return Open(Tree::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(std::string& name) {
        OpenContainer& open = stack_.back();
        Members& members = *open.value->get_ptr<Tree::object_t*>();
        const std::size_t found = Lookup(open, members, name);
        if (found != members.size()) {
            slot_ = &members[found].second; // a repeated key: the last value wins, in the first place
            return true;
        }
        if (members.size() >= limits_.maxMembers)
            return Fail(Refusal::TooManyMembers,
                        "an object has more than " + std::to_string(limits_.maxMembers) + " members");
        if (open.index) open.index->emplace(name, members.size());
        members.emplace_back(std::move(name), nullptr);
        if (!open.index && members.size() > ScanLimit) {
            open.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
            open.index->reserve(members.size() * 2);
            for (std::size_t i = 0; i < members.size(); ++i)
                open.index->emplace(members[i].first, i);
        }
        slot_ = &members.back().second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        if (failure_.empty()) failure_ = std::string("malformed JSON: ") + e.what();
        return false;
    }

private:
    static std::size_t Lookup(const OpenContainer& open, const Members& members, const std::string& name) {
        if (open.index) {
            const auto it = open.index->find(name);
            return it == open.index->end() ? members.size() : it->second;
        }
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].first == name) return i;
        }
        return members.size();
    }

    bool Fail(Refusal kind, std::string why) {
        if (failure_.empty()) {
            kind_ = kind;
            failure_ = std::move(why);
        }
        return false;
    }

    bool Count() {
        if (++values_ <= limits_.maxValues) return true;
        return Fail(Refusal::TooManyValues, "more than " + std::to_string(limits_.maxValues) + " values");
    }

    // Where the next value goes: the root, the end of the open array, or the slot of the last key.
    Tree* Slot(Tree value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Tree& parent = *stack_.back().value;
        if (parent.is_array()) {
            auto& items = *parent.get_ptr<Tree::array_t*>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }

    bool Place(Tree value) {
        if (!Count()) return false;
        Slot(std::move(value));
        return true;
    }

    bool Open(Tree container) {
        if (!Count()) return false;
        if (static_cast<int>(stack_.size()) >= limits_.maxDepth)
            return Fail(Refusal::TooDeep,
                        "JSON nests deeper than " + std::to_string(limits_.maxDepth) + " levels");
        stack_.push_back(OpenContainer{Slot(std::move(container)), nullptr});
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    const JsonLimits& limits_;
    Tree root_;
    std::vector<OpenContainer> stack_;
    Tree* slot_ = nullptr;
    std::size_t values_ = 0;
    std::string failure_;
    Refusal kind_ = Refusal::Malformed;
};

} // namespace

Tree Read(std::string_view text, const JsonLimits& limits) {
    // The library's scanner takes a NUL for the end of the text, so `{"a":1}` and a NUL would
    // pass; a NUL is never valid JSON (not even inside a string), so it is refused first.
    if (text.find('\0') != std::string_view::npos)
        throw ReadError(Refusal::Malformed, "malformed JSON: a NUL character in the text");
    Builder builder(limits);
    const bool ok =
        Tree::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
    if (!ok)
        throw ReadError(builder.Kind(), builder.Failure().empty() ? "malformed JSON" : builder.Failure());
    return std::move(builder.Root());
}

} // namespace Engine::JsonTreeReader
