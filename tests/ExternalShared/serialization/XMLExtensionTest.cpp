#include "FileHelperTestFolder.h"

#include "Engine/core/Utf.h"
#include "Engine/core/Vector3.h"
#include "Engine/reflect/EngineTypes.h"
#include "Engine/reflect/ModuleBuilder.h"
#include "ExternalShared/serialization/DateHelper.h"
#include "ExternalShared/serialization/Decimal.h"
#include "ExternalShared/serialization/XMLExtension.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Vexo::Extensions::XMLExtension;
using Vexo::Extensions::XmlDocumentError;
using Vexo::Helpers::DateTime;
using Vexo::Helpers::Decimal;

namespace XmlTest {

enum class Mood { Calm = 0, Angry = 1 };

struct Leaf {
    std::string name;
    int count = 0;
    std::vector<std::string> tags;
    friend bool operator==(const Leaf&, const Leaf&) = default;
};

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
    DateTime when;
    Decimal price;
    Engine::Vector3 position;
    int level_ = 0;
    int Level() const { return level_; }
    void SetLevel(int value) { level_ = value; }
};

bool SameLeaf(const std::shared_ptr<Leaf>& a, const std::shared_ptr<Leaf>& b) {
    return a == nullptr ? b == nullptr : b != nullptr && *a == *b;
}

bool operator==(const Tree& a, const Tree& b) {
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

void Register(Engine::Reflect::ModuleBuilder& m) {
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

Tree FullTree() {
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
    t.maybe = 0;
    t.note = "";
    t.when = DateTime::FromParts(2024, 3, 5, 7, 8, 9, 999);
    t.price = {1250, 2};
    t.position = {1.25f, -2.5f, 1e-8f};
    t.level_ = 12;
    return t;
}

class XMLExtensionTest : public testing::Test {
protected:
    void SetUp() override {
        using Engine::Reflect::Registry;
        if (Registry::FindModule(Engine::Reflect::kEngineModuleName) == nullptr)
            Engine::Reflect::RegisterEngineModule();
        if (Registry::FindModule("XmlTest") == nullptr) Registry::RegisterModule("XmlTest", &Register);
    }
};

TEST_F(XMLExtensionTest, TextDeclaresUtf8AndCarriesNoMark) {
    const std::string xml = XMLExtension::ToXml(FullTree());
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << xml;
    EXPECT_NE(xml.find("<Tree>"), std::string::npos) << xml;
    EXPECT_EQ(XMLExtension::Utf8StringWriter::Encoding(), "utf-8");
}

TEST_F(XMLExtensionTest, StringRoundTripGivesAnEqualObject) {
    Tree defaults;
    Tree nulls;
    nulls.extra = nullptr;
    nulls.title.clear();
    const std::vector<std::pair<const char*, Tree>> cases = {
        {"every member set", FullTree()}, {"defaults", defaults}, {"none and empty", nulls}};
    for (const auto& [name, tree] : cases) {
        const std::string xml = XMLExtension::ToXml(tree);
        const std::shared_ptr<Tree> back = XMLExtension::FromXmlString<Tree>(xml);
        ASSERT_NE(back, nullptr) << name;
        EXPECT_TRUE(*back == tree) << name << "\n" << xml;
    }
}

TEST_F(XMLExtensionTest, StringsKeepEveryCharacterXmlCanCarry) {
    const std::vector<std::string> texts = {"",           "   ",          " padded ", "a\r\nb\rc\n",
                                            "tab\there", "<&>\"'",       "]]>",      "\xC3\xBC\xC3\xAF \xF0\x9F\x8E\x89",
                                            "&amp;",      "line\n\n\nend"};
    for (const std::string& text : texts) {
        Leaf leaf{text, 1, {text}};
        const std::shared_ptr<Leaf> back = XMLExtension::FromXmlString<Leaf>(XMLExtension::ToXml(leaf));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->name, text);
        EXPECT_EQ(back->tags, std::vector<std::string>{text});
    }
}

TEST_F(XMLExtensionTest, WritingRefusesWhatXmlCannotCarry) {
    for (const std::string& text : {std::string("bell\x07"), std::string("nul\0x", 5), std::string("\xFF\xFE")}) {
        EXPECT_THROW(XMLExtension::ToXml(Leaf{text, 0, {}}), std::invalid_argument);
    }
    // A subclass behind a base pointer would lose its own fields.
    Pen pen{std::make_shared<Dog>()};
    EXPECT_THROW(XMLExtension::ToXml(pen), std::invalid_argument);
    pen.pet = std::make_shared<Animal>();
    EXPECT_NO_THROW(XMLExtension::ToXml(pen));
    // A chain deeper than the limit is refused rather than exhausting the stack.
    auto head = std::make_shared<Chain>();
    Chain* tail = head.get();
    for (int i = 0; i < XMLExtension::MaxDepth + 5; ++i) {
        tail->next = std::make_shared<Chain>();
        tail = tail->next.get();
    }
    EXPECT_THROW(XMLExtension::ToXml(*head), std::invalid_argument);
    // Break the chain iteratively so its destruction stays shallow too.
    while (head->next) head->next = std::move(head->next->next);
}

TEST_F(XMLExtensionTest, FileStartsWithTheMarkAndReadsBack) {
    TestFolder folder;
    const std::string file = folder / "tree.xml";
    folder.Put("tree.xml", "older and longer content that must go away entirely");
    XMLExtension::ToXml(FullTree(), file);
    const std::string bytes = folder.Get("tree.xml");
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
    EXPECT_EQ(bytes.substr(3), XMLExtension::ToXml(FullTree()));
    const std::shared_ptr<Tree> back = XMLExtension::FromXml<Tree>(file);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(*back == FullTree());
    EXPECT_THROW(XMLExtension::FromXml<Tree>(folder / "missing.xml"), std::runtime_error);
}

std::string Utf16(std::string_view utf8, bool big) {
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : Engine::Utf::ToUtf16(utf8)) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += big ? hi : lo;
        out += big ? lo : hi;
    }
    return out;
}

std::string Utf32(std::string_view utf8, bool big) {
    std::string out = big ? std::string("\0\0\xFE\xFF", 4) : std::string("\xFF\xFE\0\0", 4);
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = Engine::Utf::DecodeNext(utf8, pos);
        for (int i = 0; i < 4; ++i) {
            const int shift = big ? (3 - i) * 8 : i * 8;
            out += static_cast<char>((c >> shift) & 0xFF);
        }
    }
    return out;
}

TEST_F(XMLExtensionTest, ReadingHonoursEveryByteOrderMark) {
    Tree tree = FullTree();
    tree.title = "\xC3\xBC \xF0\x9F\x8E\x89";
    const std::string xml = XMLExtension::ToXml(tree);
    const std::vector<std::pair<const char*, std::string>> encodings = {
        {"UTF-8 without a mark", xml},
        {"UTF-8", "\xEF\xBB\xBF" + xml},
        {"UTF-16 LE", Utf16(xml, false)},
        {"UTF-16 BE", Utf16(xml, true)},
        {"UTF-32 LE", Utf32(xml, false)},
        {"UTF-32 BE", Utf32(xml, true)},
    };
    TestFolder folder;
    for (const auto& [name, bytes] : encodings) {
        folder.Put("in.xml", bytes);
        const std::shared_ptr<Tree> fromFile = XMLExtension::FromXml<Tree>(folder / "in.xml");
        ASSERT_NE(fromFile, nullptr) << name;
        EXPECT_TRUE(*fromFile == tree) << name;
        const std::shared_ptr<Tree> fromString = XMLExtension::FromXmlString<Tree>(bytes);
        ASSERT_NE(fromString, nullptr) << name;
        EXPECT_TRUE(*fromString == tree) << name;
    }
}

TEST_F(XMLExtensionTest, ReadingIgnoresUnknownElementsAndKeepsDefaults) {
    const auto leaf = XMLExtension::FromXmlString<Leaf>(
        "<Leaf><zzz><deep a=\"1\"><deeper/></deep></zzz>\n  <count> 5 </count><!-- note --></Leaf>");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->count, 5);
    EXPECT_EQ(leaf->name, "");
    const auto tree = XMLExtension::FromXmlString<Tree>("<?xml version=\"1.0\"?><Tree><id>9</id></Tree>");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->id, 9);
    EXPECT_EQ(tree->title, "untitled");
    EXPECT_NE(tree->extra, nullptr);
    // Text split into pieces and CDATA reads whole.
    const auto split = XMLExtension::FromXmlString<Leaf>("<Leaf><name>a<![CDATA[<b>]]>c&lt;</name></Leaf>");
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->name, "a<b>c<");
}

TEST_F(XMLExtensionTest, NilRootGivesNone) {
    const std::string xml = XMLExtension::ToXml(std::shared_ptr<Leaf>());
    EXPECT_NE(xml.find("<Leaf nil=\"true\""), std::string::npos) << xml;
    EXPECT_EQ(XMLExtension::FromXmlString<Leaf>(xml), nullptr);
}

TEST_F(XMLExtensionTest, BadDocumentsAreClearErrors) {
    const std::string deep = "<Leaf>" + std::string(200000, '\0') + "</Leaf>";
    std::string nested;
    for (int i = 0; i < 100000; ++i)
        nested += "<a>";
    const struct {
        const char* name;
        std::string xml;
        const char* message;
    } cases[] = {
        {"empty", "", "no root element"},
        {"only a declaration", "<?xml version=\"1.0\"?>", "no root element"},
        {"not XML", "hello", "text outside the root"},
        {"text after the root", "<Leaf/>hello", "text outside the root"},
        {"unclosed", "<Leaf>\n<name>x</name>", "(2, 14): Start-end tags mismatch"},
        {"mismatched", "<Leaf><name>x</count></Leaf>", "error in the XML document"},
        {"two roots", "<Leaf/><Leaf/>", "more than one root"},
        {"wrong root", "<Tree/>", "<Tree> was not expected"},
        {"bad number", "<Leaf><count>12abc</count></Leaf>", "/Leaf/count: '12abc' is not a valid System.Int32"},
        {"out of range", "<Leaf><count>3000000000</count></Leaf>", "is not a valid System.Int32"},
        {"nil value", "<Leaf><count nil=\"true\"/></Leaf>", "null cannot be assigned"},
        {"internal entity", "<!DOCTYPE Leaf [<!ENTITY x \"boom\">]><Leaf><name>&x;</name></Leaf>",
         "document type declaration"},
        {"external entity", "<!DOCTYPE Leaf [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Leaf><name>&x;</name></Leaf>",
         "document type declaration"},
        {"entity bomb",
         "<!DOCTYPE Leaf [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;\">]>"
         "<Leaf><name>&c;</name></Leaf>",
         "document type declaration"},
        {"nested declaration groups", "<!DOCTYPE Leaf [" + std::string(100000, '<') + "]><Leaf/>",
         "error in the XML document"},
        {"NUL bytes", deep, "error in the XML document"},
        {"deep unclosed nesting", nested, "error in the XML document"},
    };
    for (const auto& c : cases) {
        try {
            XMLExtension::FromXmlString<Leaf>(c.xml);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const XmlDocumentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST_F(XMLExtensionTest, DeepKnownNestingIsRefusedNotOverflowed) {
    std::string xml = "<Chain>";
    for (int i = 0; i < XMLExtension::MaxDepth + 10; ++i)
        xml += "<next>";
    for (int i = 0; i < XMLExtension::MaxDepth + 10; ++i)
        xml += "</next>";
    xml += "</Chain>";
    try {
        XMLExtension::FromXmlString<Chain>(xml);
        ADD_FAILURE() << "no error";
    } catch (const XmlDocumentError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos) << e.what();
    }
    // Just inside the limit reads.
    std::string ok = "<Chain>";
    for (int i = 0; i < 100; ++i)
        ok += "<next><depth>" + std::to_string(i + 1) + "</depth>";
    for (int i = 0; i < 100; ++i)
        ok += "</next>";
    ok += "</Chain>";
    const auto chain = XMLExtension::FromXmlString<Chain>(ok);
    ASSERT_NE(chain, nullptr);
    int count = 0;
    for (const Chain* c = chain->next.get(); c != nullptr; c = c->next.get())
        EXPECT_EQ(c->depth, ++count);
    EXPECT_EQ(count, 100);
}

TEST(XmlElementName, GenericNamesBecomePlainWords) {
    EXPECT_EQ(XMLExtension::ElementName(Engine::Reflect::TypeOf<std::vector<std::string>>()), "ListOfString");
    EXPECT_EQ(XMLExtension::ElementName(Engine::Reflect::TypeOf<std::map<std::string, int>>()),
              "DictionaryOfStringAndInt32");
}

} // namespace XmlTest
