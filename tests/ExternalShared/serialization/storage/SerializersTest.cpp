/*
 * Tests the mapper, engine JSON and binary serializers by calling them directly, with no
 * StorageManager in between. The records and their registered types come from StorageFixture, and
 * files go to one path in that test's own data folder. No game is started here, since the
 * serializers need just the registered types and the folder. The tests pin down which failures
 * throw, which come back as false, none or null, and which of them are logged.
 */
#include "StorageFixture.h"

#include "ExternalShared/serialization/json/JsonException.h"
#include "ExternalShared/serialization/storage/JsonSerializer.h"
#include "ExternalShared/serialization/storage/TarvoJsonSerializer.h"

using Engine::Reflect::TypeOf;

namespace StorageTest {
namespace {

class SerializersTest : public StorageFixture {
protected:
    std::string File() const { return Documents() + "record"; }
};

TEST_F(SerializersTest, MapperBytesRoundTripAndRaiseOnMalformedText) {
    JsonSerializer serializer;
    auto record = std::make_shared<MapperRecord>();
    record->Coins = 3;
    record->Label = "x";
    // Goes through bytes in memory, so no file takes part. The mapper is the JSON serializer that
    // has this form; the engine one returns an empty array.
    const std::vector<std::uint8_t> bytes = serializer.SerializeObject(TypeOf<MapperRecord>(), record);
    const auto back = serializer.DeserializeObject<MapperRecord>(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Coins, 3);
    EXPECT_EQ(back->Label, "x");

    // The text stops where the value should be. Parsing from bytes lets the exception out, while
    // the file calls in the next test turn a failure into false or nullopt.
    const std::string malformed = "{\"Coins\":";
    const std::vector<std::uint8_t> bad(malformed.begin(), malformed.end());
    EXPECT_THROW(serializer.DeserializeObject(TypeOf<MapperRecord>(), bad), WJson::JsonException);
    std::shared_ptr<void> result;
    // The bytes are the good ones from above, so the false comes from the overload itself and not
    // from the data.
    EXPECT_FALSE(serializer.TryLoad(TypeOf<MapperRecord>(), result, bytes)) << "no byte form to load from";
}

TEST_F(SerializersTest, FilesThatCannotBeUsedAreFalseOrNone) {
    JsonSerializer mapper;
    TarvoJsonSerializer engine;
    std::shared_ptr<void> result;
    EXPECT_FALSE(mapper.TryLoad(TypeOf<MapperRecord>(), result, File()));
    EXPECT_FALSE(engine.TryLoad(TypeOf<EngineRecord>(), result, File()));
    EXPECT_EQ(mapper.LoadFile(TypeOf<MapperRecord>(), File()), std::nullopt);
    EXPECT_EQ(engine.LoadFile(TypeOf<EngineRecord>(), File()), std::nullopt);

    // Checked before the folder is made, as the attempts below do add log lines.
    EXPECT_TRUE(Engine::Log::Captured().empty()) << "a missing file is no failure";

    // A folder in the file's place: reading and writing both fail without an exception, and
    // each failure says why in one log line.
    std::filesystem::create_directories(File());
    ByteSerializer binary;
    // Counts the lines that name the path. The log is not cleared between attempts, so the count
    // is a running total.
    const auto failures = [&] {
        int n = 0;
        for (const Engine::LogEntry& entry : Engine::Log::Captured())
            n += entry.message.find(File()) != std::string::npos ? 1 : 0;
        return n;
    };
    const std::function<bool()> attempts[] = {
        [&] { return mapper.TryLoad(TypeOf<MapperRecord>(), result, File()); },
        [&] { return engine.TryLoad(TypeOf<EngineRecord>(), result, File()); },
        [&] { return binary.TryLoad(TypeOf<BinaryRecord>(), result, File()); },
        [&] { return mapper.LoadFile(TypeOf<MapperRecord>(), File()).has_value(); },
        [&] { return engine.LoadFile(TypeOf<EngineRecord>(), File()).has_value(); },
        [&] { return binary.LoadFile(TypeOf<BinaryRecord>(), File()).has_value(); },
        [&] { return mapper.Save(TypeOf<MapperRecord>(), std::make_shared<MapperRecord>(), File()); },
        [&] { return engine.Save(TypeOf<EngineRecord>(), std::make_shared<EngineRecord>(), File()); },
        [&] { return binary.Save(TypeOf<BinaryRecord>(), std::make_shared<BinaryRecord>(), File()); },
    };
    int attempt = 0;
    // The total must grow by exactly one per attempt: the first prints as 0 on failure and expects
    // 1 line, the ninth prints as 8 and expects 9. A silent failure or a doubled message breaks
    // the count from there on.
    for (const auto& fails : attempts) {
        EXPECT_FALSE(fails()) << attempt;
        EXPECT_EQ(failures(), ++attempt);
    }
    EXPECT_EQ(result, nullptr);

    // The engine JSON reader empties the result it was given when the text does not parse.
    std::filesystem::remove(File());
    WriteFile(File(), "{\"Coins\":");
    // Starts non-null, so that the null afterwards shows the reader emptied it.
    result = std::make_shared<EngineRecord>();
    EXPECT_FALSE(engine.TryLoad(TypeOf<EngineRecord>(), result, File()));
    EXPECT_EQ(result, nullptr);
}

TEST_F(SerializersTest, EngineJsonIsCompactAndHasNoByteForm) {
    TarvoJsonSerializer serializer;
    auto record = std::make_shared<EngineRecord>();
    record->Coins = 5;
    ASSERT_TRUE(serializer.Save(TypeOf<EngineRecord>(), record, File()));
    // Label has its default value and is still written. ThrowOnSave is missing because the fixture
    // does not register it as a field.
    EXPECT_EQ(ReadFile(File()), "{\"Coins\":5,\"Label\":\"new\"}");
    const auto bytes = serializer.LoadFile(TypeOf<EngineRecord>(), File());
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), ReadFile(File()));

    // Bytes are refused in both directions, even the valid ones just read from the file. Text goes
    // through the static overload instead.
    EXPECT_TRUE(serializer.SerializeObject(TypeOf<EngineRecord>(), record).empty());
    EXPECT_EQ(serializer.DeserializeObject(TypeOf<EngineRecord>(), *bytes), nullptr);
    EXPECT_EQ(TarvoJsonSerializer::DeserializeObject<EngineRecord>("{\"Coins\":6}")->Coins, 6);
}

TEST_F(SerializersTest, EngineJsonCloneIsANewObjectOfTheSameValue) {
    TarvoJsonSerializer serializer;
    auto record = std::make_shared<EngineRecord>();
    record->Label = "orig";
    const auto clone =
        std::static_pointer_cast<EngineRecord>(serializer.DeepClone(TypeOf<EngineRecord>(), record));
    ASSERT_NE(clone, nullptr);
    // Compares the pointers, so a serializer that handed back its argument would fail here even
    // though the label matches.
    EXPECT_NE(clone, record);
    EXPECT_EQ(clone->Label, "orig");
    EXPECT_EQ(serializer.DeepClone(TypeOf<EngineRecord>(), nullptr), nullptr);
}

} // namespace
} // namespace StorageTest
