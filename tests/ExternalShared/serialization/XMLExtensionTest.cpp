/*
 * Checks XMLExtension's conversion between objects and XML text or files. The usual pattern is a
 * round trip, with an object written, read back and compared; hand-written documents then test the
 * reader alone, both what it tolerates and what it must refuse. Text in other encodings is made by
 * two small converters, and refused documents go through one shared checker that looks for a piece
 * of the error message. The fixture calls EnsureRegistered before each of its tests, ahead of any
 * conversion.
 */
#include "FileHelperTestFolder.h"
#include "XmlFixtures.h"

#include "Engine/core/Utf.h"
#include "ExternalShared/serialization/XMLExtension.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Vexo::Extensions::XMLExtension;
using Vexo::Extensions::XmlDocumentError;

namespace XmlTest {

class XMLExtensionTest : public testing::Test {
protected:
    // Runs once per test, so repeated calls within one process must do no harm.
    void SetUp() override { EnsureRegistered(); }
};

TEST_F(XMLExtensionTest, TextDeclaresUtf8AndCarriesNoMark) {
    const std::string xml = XMLExtension::ToXml(FullTree());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It also shows that no byte order mark comes before the declaration.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << xml;
    EXPECT_NE(xml.find("<Tree>"), std::string::npos) << xml;
    EXPECT_EQ(XMLExtension::Utf8StringWriter::Encoding(), "utf-8");
}

TEST_F(XMLExtensionTest, StringRoundTripGivesAnEqualObject) {
    // A fresh object has the title "untitled" and a non-null extra. The third case therefore needs
    // an empty title and a null extra to be written out: if either were left out, reading would
    // bring the default back.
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
    // Each text is one that a plain writer would damage. XML readers turn a literal carriage
    // return into a new line, so it has to be written as a reference. "&amp;" must have its
    // ampersand escaped again, and text of spaces alone must not be dropped as layout.
    const std::vector<std::string> texts = {"",           "   ",          " padded ", "a\r\nb\rc\n",
                                            "tab\there", "<&>\"'",       "]]>",      "\xC3\xBC\xC3\xAF \xF0\x9F\x8E\x89",
                                            "&amp;",      "line\n\n\nend"};
    for (const std::string& text : texts) {
        // The same text goes through a member and a list item, since both must keep it.
        Leaf leaf{text, 1, {text}};
        const std::shared_ptr<Leaf> back = XMLExtension::FromXmlString<Leaf>(XMLExtension::ToXml(leaf));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->name, text);
        EXPECT_EQ(back->tags, std::vector<std::string>{text});
    }
}

TEST_F(XMLExtensionTest, WritingRefusesWhatXmlCannotCarry) {
    // A control character, a NUL and bytes that are not UTF-8. The NUL case gives its length of 5,
    // or the string would end at the NUL.
    for (const std::string& text : {std::string("bell\x07"), std::string("nul\0x", 5), std::string("\xFF\xFE")}) {
        EXPECT_THROW(XMLExtension::ToXml(Leaf{text, 0, {}}), std::invalid_argument);
    }
    // A subclass behind a base pointer would lose its own fields.
    Pen pen{std::make_shared<Dog>()};
    EXPECT_THROW(XMLExtension::ToXml(pen), std::invalid_argument);
    // The same pointer member is accepted once the object's actual type is the declared one.
    pen.pet = std::make_shared<Animal>();
    EXPECT_NO_THROW(XMLExtension::ToXml(pen));
    // A chain deeper than the limit is refused rather than exhausting the stack.
    auto head = std::make_shared<Chain>();
    // Follows the end of the chain without owning it; the links are owned through next, starting
    // from head.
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
    // Old content longer than a small document makes leftovers visible if the file were not
    // truncated.
    folder.Put("tree.xml", "older and longer content that must go away entirely");
    XMLExtension::ToXml(FullTree(), file);
    const std::string bytes = folder.Get("tree.xml");
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
    // The mark is three bytes long; after it, file and string output are identical.
    EXPECT_EQ(bytes.substr(3), XMLExtension::ToXml(FullTree()));
    const std::shared_ptr<Tree> back = XMLExtension::FromXml<Tree>(file);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(*back == FullTree());
    EXPECT_THROW(XMLExtension::FromXml<Tree>(folder / "missing.xml"), std::runtime_error);
}

// Encodes UTF-8 text as UTF-16 with a leading mark, high byte first when big is set. U+1F389
// becomes the pair D83C DF89, which in little-endian order is 3C D8 89 DF.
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
    // The length is given because these marks contain NUL bytes, which would otherwise end the
    // literal early.
    std::string out = big ? std::string("\0\0\xFE\xFF", 4) : std::string("\xFF\xFE\0\0", 4);
    for (std::size_t pos = 0; pos < utf8.size();) {
        // The loop has no step of its own; it ends only because DecodeNext moves pos past the
        // character it read.
        const char32_t c = Engine::Utf::DecodeNext(utf8, pos);
        for (int i = 0; i < 4; ++i) {
            // Byte i is taken from the top when big is set, so the shifts run 24, 16, 8, 0, and
            // the other way round for little-endian. U+1F389 gives 00 01 F3 89 or 89 F3 01 00.
            const int shift = big ? (3 - i) * 8 : i * 8;
            out += static_cast<char>((c >> shift) & 0xFF);
        }
    }
    return out;
}

TEST_F(XMLExtensionTest, ReadingHonoursEveryByteOrderMark) {
    Tree tree = FullTree();
    // One character of two UTF-8 bytes and one that needs a surrogate pair in UTF-16.
    tree.title = "\xC3\xBC \xF0\x9F\x8E\x89";
    // This text declares utf-8, and the declaration stays in place when the text is re-encoded
    // below. The mark therefore has to win over the declared encoding.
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
        // The string reader takes raw bytes too, so it must recognise the same marks as the file
        // reader.
        const std::shared_ptr<Tree> fromString = XMLExtension::FromXmlString<Tree>(bytes);
        ASSERT_NE(fromString, nullptr) << name;
        EXPECT_TRUE(*fromString == tree) << name;
    }
}

TEST_F(XMLExtensionTest, ReadingIgnoresUnknownElementsAndKeepsDefaults) {
    // An unknown element is skipped with everything inside it, and spaces around a number are
    // ignored.
    const auto leaf = XMLExtension::FromXmlString<Leaf>(
        "<Leaf><zzz><deep a=\"1\"><deeper/></deep></zzz>\n  <count> 5 </count><!-- note --></Leaf>");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->count, 5);
    EXPECT_EQ(leaf->name, "");
    // Members with no element in the document keep what the constructor gave them, here the title
    // and the non-null extra.
    const auto tree = XMLExtension::FromXmlString<Tree>("<?xml version=\"1.0\"?><Tree><id>9</id></Tree>");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->id, 9);
    EXPECT_EQ(tree->title, "untitled");
    EXPECT_NE(tree->extra, nullptr);
    // Text split into pieces and CDATA reads whole.
    const auto split = XMLExtension::FromXmlString<Leaf>("<Leaf><name>a<![CDATA[<b>]]>c&lt;</name></Leaf>");
    ASSERT_NE(split, nullptr);
    // Four pieces are joined: "a", the CDATA text "<b>", "c" and the decoded "&lt;".
    EXPECT_EQ(split->name, "a<b>c<");
}

TEST_F(XMLExtensionTest, NilRootGivesNone) {
    // Even a null pointer gives a document: the root element carries a nil mark, and reading that
    // gives null again rather than an empty object.
    const std::string xml = XMLExtension::ToXml(std::shared_ptr<Leaf>());
    EXPECT_NE(xml.find("<Leaf nil=\"true\""), std::string::npos) << xml;
    EXPECT_EQ(XMLExtension::FromXmlString<Leaf>(xml), nullptr);
}

// A document that must be refused, and a piece of the error it must give.
struct RefusedDocument {
    const char* name;
    std::string xml;
    // Matched as a substring, so the rest of the wording may change without breaking the case.
    const char* message;
};

// Reads each document as a Leaf and expects an XmlDocumentError containing the given piece. An
// exception of another type is not caught here and fails the calling test.
void ExpectRefused(const std::vector<RefusedDocument>& cases) {
    for (const RefusedDocument& c : cases) {
        try {
            XMLExtension::FromXmlString<Leaf>(c.xml);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const XmlDocumentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST_F(XMLExtensionTest, BadDocumentsAreClearErrors) {
    // Tests a long run of NUL bytes inside the root, which must give an error rather than be taken
    // for the end of the text.
    const std::string deep = "<Leaf>" + std::string(200000, '\0') + "</Leaf>";
    // A hundred thousand open tags that are never closed; they must end in an error, not in
    // exhausted stack.
    std::string nested;
    for (int i = 0; i < 100000; ++i)
        nested += "<a>";
    // Positions are line and column, both from 1: the unclosed document breaks off at the 14th
    // character of its second line. 3000000000 is above the Int32 maximum of 2147483647. The three
    // entity cases expect the same message, because a document type declaration is refused
    // whatever it defines.
    ExpectRefused({
        {"empty", "", "no root element"},
        {"only a declaration", "<?xml version=\"1.0\"?>", "no root element"},
        {"not XML", "hello", "text outside the root"},
        {"text after the root", "<Leaf/>hello", "text outside the root"},
        {"unclosed", "<Leaf>\n<name>x</name>", "(2, 14): Start-end tags mismatch"},
        {"mismatched", "<Leaf><name>x</count></Leaf>", "error in the XML document"},
        {"two roots", "<Leaf/><Leaf/>", "more than one root"},
        {"wrong root", "<Tree/>", "<Tree> was not expected"},
        {"bad number", "<Leaf><count>12abc</count></Leaf>",
         "/Leaf/count: '12abc' is not a valid System.Int32"},
        {"out of range", "<Leaf><count>3000000000</count></Leaf>", "is not a valid System.Int32"},
        {"nil value", "<Leaf><count nil=\"true\"/></Leaf>", "null cannot be assigned"},
        {"internal entity", "<!DOCTYPE Leaf [<!ENTITY x \"boom\">]><Leaf><name>&x;</name></Leaf>",
         "document type declaration"},
        {"external entity",
         "<!DOCTYPE Leaf [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Leaf><name>&x;</name></Leaf>",
         "document type declaration"},
        {"entity bomb",
         "<!DOCTYPE Leaf [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;\">]>"
         "<Leaf><name>&c;</name></Leaf>",
         "document type declaration"},
        {"nested declaration groups", "<!DOCTYPE Leaf [" + std::string(100000, '<') + "]><Leaf/>",
         "error in the XML document"},
        {"NUL bytes", deep, "error in the XML document"},
        {"deep unclosed nesting", nested, "error in the XML document"},
    });
}

// What XML cannot carry is refused where it stands instead of cutting or damaging the text.
TEST_F(XMLExtensionTest, ReadingRefusesCharactersXmlCannotCarry) {
    // For a reference the position is that of its ampersand: in the first case 12 characters of
    // tags and one "a" come before it, so column 14. A byte order mark is not counted, which is
    // why the case after a mark still reports column 13. 57343 is DFFF in hexadecimal, the last of
    // the surrogates.
    ExpectRefused({
        {"a reference to NUL", "<Leaf><name>a&#0;b</name></Leaf>", "(1, 14): '&#0;' refers to a character"},
        {"a hexadecimal NUL", "<Leaf><name>&#x0000;</name></Leaf>", "(1, 13): '&#x0000;' refers"},
        {"a NUL in an attribute", "<Leaf a=\"&#0;\"/>", "(1, 10): '&#0;' refers"},
        {"a lone high surrogate", "<Leaf><name>&#xD800;</name></Leaf>", "'&#xD800;' refers"},
        {"a lone low surrogate in decimal", "<Leaf><name>&#57343;</name></Leaf>", "'&#57343;' refers"},
        {"a control character", "<Leaf><name>&#1;</name></Leaf>", "'&#1;' refers"},
        {"past the last code point", "<Leaf><name>&#x110000;</name></Leaf>", "'&#x110000;' refers"},
        {"a huge number", "<Leaf><name>&#99999999999999999999;</name></Leaf>", "refers to a character"},
        {"a stray byte", "<Leaf><name>x\xFF</name></Leaf>", "(1, 14): the text is not well-formed UTF-8"},
        {"an overlong form", "<Leaf><name>\xC0\xAF</name></Leaf>", "(1, 13): the text is not well-formed"},
        {"an encoded surrogate", "<Leaf>\n<name>\xED\xA0\x80</name></Leaf>",
         "(2, 7): the text is not well-formed"},
        {"a cut sequence", "<Leaf><name>\xE2\x82</name></Leaf>", "not well-formed UTF-8"},
        {"after a mark", "\xEF\xBB\xBF<Leaf><name>\xFF</name></Leaf>",
         "(1, 13): the text is not well-formed"},
        {"another encoding declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Leaf/>",
         "(1, 1): the encoding 'ISO-8859-1' is not supported"},
        {"an unknown encoding declared", "<?xml version='1.0' encoding='koi8-r'?><Leaf/>",
         "'koi8-r' is not supported"},
    });

    // Counterparts that look like the refused ones and must still be read. The replacement
    // character is valid when the document itself contains it, so finding one after decoding
    // cannot serve as proof of bad input. References are not decoded inside CDATA or comments, so
    // "&#0;" is harmless there. A declared utf-16 is accepted although the bytes are UTF-8.
    const struct {
        const char* name;
        std::string xml;
        std::string text;
    } kept[] = {
        {"a tab and a new line", "<Leaf><name>&#9;&#xA;</name></Leaf>", "\t\n"},
        {"a character beyond the first plane", "<Leaf><name>&#x1F389;</name></Leaf>", "\xF0\x9F\x8E\x89"},
        {"the replacement character itself", "<Leaf><name>\xEF\xBF\xBD</name></Leaf>", "\xEF\xBF\xBD"},
        {"no reference inside CDATA", "<Leaf><name><![CDATA[&#0;]]></name></Leaf>", "&#0;"},
        {"no reference inside a comment", "<Leaf><!-- &#0; --><name>x</name></Leaf>", "x"},
        {"a declared UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Leaf><name>x</name></Leaf>", "x"},
        {"a declared UTF-16", "<?xml version=\"1.0\" encoding=\"utf-16\"?><Leaf><name>x</name></Leaf>", "x"},
    };
    for (const auto& c : kept) {
        const std::shared_ptr<Leaf> leaf = XMLExtension::FromXmlString<Leaf>(c.xml);
        ASSERT_NE(leaf, nullptr) << c.name;
        EXPECT_EQ(leaf->name, c.text) << c.name;
    }
}

TEST_F(XMLExtensionTest, DeepKnownNestingIsRefusedNotOverflowed) {
    std::string xml = "<Chain>";
    // The document is well-formed, with a closing tag for each opening one, so only its depth can
    // cause the error.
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
    // The elements stay open and are closed by the next loop, so each link lies inside the one
    // before and carries its own level, 1 to 100.
    for (int i = 0; i < 100; ++i)
        ok += "<next><depth>" + std::to_string(i + 1) + "</depth>";
    for (int i = 0; i < 100; ++i)
        ok += "</next>";
    ok += "</Chain>";
    const auto chain = XMLExtension::FromXmlString<Chain>(ok);
    ASSERT_NE(chain, nullptr);
    int count = 0;
    // Starts below the root, which has no depth element. The count goes up with each link and is
    // compared with the stored level, so a link out of order would show.
    for (const Chain* c = chain->next.get(); c != nullptr; c = c->next.get())
        EXPECT_EQ(c->depth, ++count);
    // A chain that was cut short would pass the loop unnoticed; this catches it.
    EXPECT_EQ(count, 100);
}

TEST(XmlElementName, GenericNamesBecomePlainWords) {
    // An element name cannot contain angle brackets or commas, so type arguments are spelled out,
    // with "Of" before the first and "And" between them.
    EXPECT_EQ(XMLExtension::ElementName(Engine::Reflect::TypeOf<std::vector<std::string>>()), "ListOfString");
    EXPECT_EQ(XMLExtension::ElementName(Engine::Reflect::TypeOf<std::map<std::string, int>>()),
              "DictionaryOfStringAndInt32");
}

} // namespace XmlTest
