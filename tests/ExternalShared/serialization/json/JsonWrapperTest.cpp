/*
 * Runs JSON text through JsonMapper in two ways: into wrapper trees built by a factory, and into
 * registered C++ structs. The wrapper tests use JsonData, which keeps the values, and
 * JsonMockWrapper, which drops them so that a value can be skipped. The struct tests cover dates,
 * decimals, importers and the rename and delete attributes. The mapper's importers and the
 * reflection registry are shared between tests, so the fixture prepares both before each one.
 */
#include "MapperFixtures.h"

#include "ExternalShared/serialization/DateHelper.h"
#include "ExternalShared/serialization/Decimal.h"
#include "ExternalShared/serialization/json/JsonAttributes.h"
#include "ExternalShared/serialization/json/JsonException.h"
#include "ExternalShared/serialization/json/JsonExtend.h"
#include "ExternalShared/serialization/json/JsonMapper.h"
#include "ExternalShared/serialization/json/JsonMockWrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

using Vexo::Helpers::DateTime;
using Vexo::Helpers::Decimal;
using WJson::JsonData;
using WJson::JsonException;
using WJson::JsonMapper;
using WJson::JsonMockWrapper;
using WJson::JsonReader;
using WJson::JsonToken;
using WJson::JsonWrapperRef;
using WJson::WrapperFactory;

namespace WrapperTest {

// Each field has a type that needs its own conversion from JSON, and the numbers and the flag
// start at zero or false so that a member missing from the text has a known value.
struct Stamp {
    DateTime when;
    Decimal price;
    float ratio = 0;
    int count = 0;
    std::string text;
    bool flag = false;
};

struct Scored {
    int score = 0;
    int gone = 0;
};

void Register(Engine::Reflect::ModuleBuilder& m) {
    m.Class<Stamp>("Stamp", "WrapperTest")
        .Field("when", &Stamp::when)
        .Field("price", &Stamp::price)
        .Field("ratio", &Stamp::ratio)
        .Field("count", &Stamp::count)
        .Field("text", &Stamp::text)
        .Field("flag", &Stamp::flag);
    // A text's "old" is read into score, and "gone" is passed over although it is a registered
    // field.
    m.Class<Scored>("Scored", "WrapperTest")
        .Attribute(WJson::JsonRenameAttribute("old", "score"))
        .Attribute(WJson::JsonDeleteAttribute("gone"))
        .Field("score", &Scored::score)
        .Field("gone", &Scored::gone);
}

// Each call makes a new wrapper, since the mapper asks the factory once for every value it reads.
const WrapperFactory kDataFactory = [] { return std::make_shared<JsonData>(); };
const WrapperFactory kMockFactory = [] { return std::make_shared<JsonMockWrapper>(); };

class JsonWrapperTest : public testing::Test {
protected:
    void SetUp() override {
        MapperTest::EnsureRegistered();
        // The registry outlives a single test, so the module is registered just the first time.
        if (Engine::Reflect::Registry::FindModule("WrapperTest") == nullptr)
            Engine::Reflect::Registry::RegisterModule("WrapperTest", &Register);
        // Undoes what an earlier test did to the importers; without it the result would depend on
        // the order of the tests.
        JsonMapper::ResetForTests();
    }
};

TEST_F(JsonWrapperTest, DataFactoryBuildsTheTreeOfTheText) {
    const char* texts[] = {
        R"({"a":1,"b":[true,null,"x",[2,[3]],{"c":2.5}],"d":{"e":{}},"f":5000000000})",
        R"([[1],2,[],{}])",
        R"({"same":1,"other":2,"same":3})",
    };
    const char* expected[] = {
        R"({"a":1,"b":[true,null,"x",[2,[3]],{"c":2.5}],"d":{"e":{}},"f":5000000000})",
        R"([[1],2,[],{}])",
        // A repeated name keeps its first place and takes the last value.
        R"({"same":3,"other":2})",
    };
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        const JsonWrapperRef tree = JsonMapper::ToWrapper(kDataFactory, texts[i]);
        ASSERT_NE(tree, nullptr) << texts[i];
        EXPECT_EQ(tree->ToJson(), expected[i]);
    }
    // Empty text is no error here: it gives a null wrapper, which callers have to check for.
    EXPECT_EQ(JsonMapper::ToWrapper(kDataFactory, ""), nullptr);
}

TEST_F(JsonWrapperTest, MockWrapperSkipsANestedValueWhole) {
    const char* text = R"({"skip":{"a":[1,{"b":[2,[3,{}]]}],"c":"x"},"after":5,"tail":[[1,[2]],3]})";
    JsonReader reader{std::string(text)};
    int made = 0;
    // Counts its calls through a reference to made, so the number of wrappers requested can be
    // checked afterwards.
    const WrapperFactory counting = [&made] {
        ++made;
        return std::make_shared<JsonMockWrapper>();
    };
    ASSERT_TRUE(reader.Read());
    ASSERT_TRUE(reader.Read());
    ASSERT_EQ(reader.StringValue(), "skip");
    // The reader stands on the name "skip", not on its value. ToWrapper reads the value's first
    // token itself and goes on to its matching end.
    const JsonWrapperRef skipped = JsonMapper::ToWrapper(counting, reader);
    ASSERT_NE(skipped, nullptr);
    EXPECT_FALSE(skipped->IsObject());
    EXPECT_EQ(skipped->Count(), 0);
    EXPECT_EQ(skipped->ToJson(), "");
    // The ten are the outer object, the array of "a", 1, the object with "b", its array, 2, the
    // array [3,{}], 3, the empty object and "x". Property names are not counted.
    EXPECT_EQ(made, 10); // every value of the skipped object, nested ones included
    // The reader stands right after the skipped value.
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.Token(), JsonToken::PropertyName);
    EXPECT_EQ(reader.StringValue(), "after");
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.IntValue(), 5);
    // Skipping the first element of an array leaves the next element due.
    ASSERT_TRUE(reader.Read());
    // The first Read gave the name "tail" and this one opens its array, so the next value due is
    // [1,[2]].
    ASSERT_TRUE(reader.Read());
    ASSERT_EQ(reader.Token(), JsonToken::ArrayStart);
    JsonMapper::ToWrapper(kMockFactory, reader);
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.Token(), JsonToken::Int);
    // A 3 here shows that the skip took all of [1,[2]], inner array included, and nothing more.
    EXPECT_EQ(reader.IntValue(), 3);
}

TEST_F(JsonWrapperTest, BadTextIsAJsonError) {
    // The texts stop inside an array, stop right after a name, and hold a broken literal inside an
    // object. Both factories must fail alike, so skipping a value still checks its syntax.
    for (const char* text : {R"({"a":[1,2)", R"({"a":{"b":)", R"([1,{"x":tru]})"}) {
        EXPECT_THROW(JsonMapper::ToWrapper(kMockFactory, text), JsonException) << text;
        EXPECT_THROW(JsonMapper::ToWrapper(kDataFactory, text), JsonException) << text;
    }
    const std::string bomb(100000, '[');
    EXPECT_THROW(JsonMapper::ToWrapper(kMockFactory, bomb), JsonException);
    // A factory that returns no wrapper is a caller's mistake and gets a different exception from
    // bad text.
    EXPECT_THROW(JsonMapper::ToWrapper([] { return JsonWrapperRef(); }, "[1]"), std::invalid_argument);
}

TEST_F(JsonWrapperTest, JsonDataAsAWrapper) {
    const JsonWrapperRef tree = JsonMapper::ToWrapper(kDataFactory, R"({"list":[1,2],"name":"n"})");
    // A nested container handed out is shared: a change through it shows in the parent's text,
    // also after the parent's text was asked for once.
    EXPECT_EQ(tree->ToJson(), R"({"list":[1,2],"name":"n"})");
    tree->MemberNamed("list")->AddElement(std::make_shared<JsonData>(3));
    EXPECT_EQ(tree->ToJson(), R"({"list":[1,2,3],"name":"n"})");
    // Setting a null wrapper stores a JSON null. The name keeps its place and is still listed
    // among the keys, but MemberNamed then returns nullptr.
    tree->SetMember("name", nullptr);
    // Inserting at 0 moves the others up by one, which is why the list is member 1 below.
    tree->InsertMember(0, "first", std::make_shared<JsonData>(true));
    EXPECT_EQ(tree->ToJson(), R"({"first":true,"list":[1,2,3],"name":null})");
    EXPECT_EQ(tree->MemberKeys(), (std::vector<std::string>{"first", "list", "name"}));
    EXPECT_EQ(tree->MemberNamed("name"), nullptr);
    // The argument is a new object, so elements are matched by value and not by identity.
    EXPECT_TRUE(tree->MemberAt(1)->ContainsElement(std::make_shared<JsonData>(2)));
    EXPECT_EQ(tree->MemberAt(1)->IndexOfElement(std::make_shared<JsonData>(7)), -1);
    tree->RemoveMemberAt(0);
    EXPECT_EQ(tree->ToJson(), R"({"list":[1,2,3],"name":null})");
    // Only JsonData values can be held by a JsonData.
    try {
        tree->AddMember("mock", std::make_shared<JsonMockWrapper>());
        // Reached just when AddMember did not throw; the try block is there so that the message
        // can be compared too.
        ADD_FAILURE() << "a mock wrapper was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unable to wrap the given object with JsonData");
    }
    EXPECT_THROW(tree->AddElement(std::make_shared<JsonData>(1)), std::logic_error); // not a list
}

TEST_F(JsonWrapperTest, DatesAndDecimalsRoundTrip) {
    Stamp stamp;
    stamp.when = DateTime::FromParts(2024, 3, 5, 7, 8, 9, 999);
    const struct {
        Decimal price;
        const char* text;
    } prices[] = {{{1250, 2}, "12.5"}, {{3, 0}, "3"}, {{-1, 3}, "-0.001"}, {{5000000000, 0}, "5000000000"}};
    // A price is a whole number and a count of decimals, so {1250, 2} means 12.50 and {-1, 3}
    // means -0.001. Trailing zeros are not written, which gives 12.5.
    for (const auto& p : prices) {
        stamp.price = p.price;
        const std::string json = JsonMapper::ToJson(stamp);
        // The fraction always has seven digits, so 999 milliseconds become 9990000.
        EXPECT_NE(json.find(R"("when":"2024-03-05T07:08:09.9990000")"), std::string::npos) << json;
        // The comma after the price pins its end: a "3" would otherwise also match 3.5. It relies
        // on another field being written after price.
        EXPECT_NE(json.find(std::string(R"("price":)") + p.text + ","), std::string::npos) << json;
        const std::shared_ptr<Stamp> back = JsonMapper::ToObject<Stamp>(json);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->when.Ticks, stamp.when.Ticks);
        // Equality has to go by value, because the text 12.5 no longer shows the two decimals of
        // 1250.
        EXPECT_TRUE(back->price == p.price) << p.text << " read as " << back->price.ToString();
    }
    // A double reads as the decimal of its shortest digits.
    EXPECT_EQ(JsonMapper::ToObject<Stamp>(R"({"price":0.1})")->price.ToString(), "0.1");
}

TEST_F(JsonWrapperTest, DateTextsInTheInvariantForms) {
    const struct {
        const char* text;
        DateTime expected;
    } good[] = {
        {"2024-03-05", DateTime::FromParts(2024, 3, 5)},
        {"2024-03-05T07:08:09", DateTime::FromParts(2024, 3, 5, 7, 8, 9)},
        {"2024-03-05 07:08:09.5Z", DateTime::FromParts(2024, 3, 5, 7, 8, 9, 500)},
        {"03/05/2024 07:08:09", DateTime::FromParts(2024, 3, 5, 7, 8, 9)},
        {"02/29/2024", DateTime::FromParts(2024, 2, 29)},
    };
    // A date alone means midnight, a fraction of .5 is 500 milliseconds, and a closing Z leaves
    // the clock time unchanged.
    for (const auto& g : good) {
        const auto stamp = JsonMapper::ToObject<Stamp>(std::string(R"({"when":")") + g.text + "\"}");
        EXPECT_EQ(stamp->when.Ticks, g.expected.Ticks) << g.text;
    }
    // In turn: 29 February in a common year, month 13, no date at all, hour 24, missing seconds,
    // dots as separators, and eight fraction digits where seven is the most.
    for (const char* bad : {"2023-02-29", "2024-13-01", "yesterday", "2024-03-05T24:00:00", "2024-03-05T07:08",
                            "05.03.2024", "2024-03-05T07:08:09.12345678"}) {
        EXPECT_THROW(JsonMapper::ToObject<Stamp>(std::string(R"({"when":")") + bad + "\"}"), std::invalid_argument)
            << bad;
    }
}

TEST_F(JsonWrapperTest, UnregisteringDropsEveryExtraImporter) {
    // Each text reads only through one of the five start-up extras.
    const char* texts[] = {R"({"count":"12"})", R"({"text":5})", R"({"flag":"1"})", R"({"ratio":"2.5"})"};
    for (const char* text : texts)
        EXPECT_NO_THROW(JsonMapper::ToObject<Stamp>(text)) << text;
    EXPECT_EQ(JsonMapper::ToObject<Stamp>(R"({"text":5})")->text, "5");
    // The text "true" is read without an error but gives false.
    EXPECT_FALSE(JsonMapper::ToObject<Stamp>(R"({"flag":"true"})")->flag);
    // From here on the same four texts must fail, which proves that an importer and not the mapper
    // itself had read them.
    JsonMapper::UnregisterImporters();
    for (const char* text : texts)
        EXPECT_THROW(JsonMapper::ToObject<Stamp>(text), JsonException) << text;
    // The built-in double to float stays; a new registration is consulted first.
    EXPECT_EQ(JsonMapper::ToObject<Stamp>(R"({"ratio":1.5})")->ratio, 1.5f);
    // The type parameters are the JSON type and then the field's type. The importer repeats '#',
    // so 5 gives five of them, a result no ordinary conversion could produce.
    JsonMapper::RegisterImporter<std::int32_t, std::string>(
        [](const std::int32_t& n) { return std::string(static_cast<std::size_t>(n), '#'); });
    EXPECT_EQ(JsonMapper::ToObject<Stamp>(R"({"text":5})")->text, "#####");
    // Called directly, the helper does not depend on which importers are registered.
    EXPECT_EQ(WJson::JsonExtend::IntToString(-7), "-7");
}

TEST_F(JsonWrapperTest, RenameAndDeleteAttributesSteerReading) {
    const auto scored = JsonMapper::ToObject<Scored>(R"({"old":3,"gone":9})");
    EXPECT_EQ(scored->score, 3);
    // The 9 in the text was ignored, so the field keeps its initial 0.
    EXPECT_EQ(scored->gone, 0);
    // A second rename of the same name is refused when the type is registered.
    struct Twice {
        int a = 0;
    };
    using Engine::Reflect::Registry;
    // A module stays in the registry even when it failed, so a repeated run in the same process
    // looks it up and does not register it twice.
    const Engine::Reflect::Module& failed =
        Registry::FindModule("WrapperTestTwice") != nullptr
            ? *Registry::FindModule("WrapperTestTwice")
            : Registry::RegisterModule("WrapperTestTwice", [](Engine::Reflect::ModuleBuilder& m) {
            // Both attributes rename "x", once to "a" and once to "b", so the target would be
            // ambiguous.
            m.Class<Twice>("Twice")
                .Attribute(WJson::JsonRenameAttribute("x", "a"))
                .Attribute(WJson::JsonRenameAttribute("x", "b"));
        });
    // The refusal does not reach the caller as an exception; it shows in the module's failed flag.
    EXPECT_TRUE(failed.failed);
}

} // namespace WrapperTest
