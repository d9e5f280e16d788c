/*
 * Checks how three kinds of data asset find, parse, cache and save their single instance, using
 * small classes that each hold one Count. The fixture registers the classes and starts a new game,
 * then each test plants override files or in-memory resources and looks at the Count that Instance
 * gives back. Since that instance is cached, a test must drop it before a newly planted source can
 * show. Tests shared by the binary and engine JSON loaders run through a table of callbacks, while
 * the mapper JSON loader, which reads no override, has its own.
 */
#include "ExternalShared/serialization/storage/PersistenceFixture.h"
#include "support/CapturedLog.h"

#include "ExternalShared/serialization/loaders/ByteLoader.h"
#include "ExternalShared/serialization/loaders/JsonLoader.h"
#include "ExternalShared/serialization/loaders/TarvoJsonLoader.h"

#include "Engine/loop/Host.h"
#include "Engine/reflect/ModuleBuilder.h"
#include "Engine/reflect/Registry.h"
#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/serialization/ByteSerializerFields.h"
#include "ExternalShared/serialization/json/JsonException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <typeinfo>

namespace {

// A binary data asset.
class ColorTable : public ByteLoader<ColorTable> {
public:
    static constexpr std::string_view TypeName = "ColorTable";
    int Count = 0;
    // Counts the hook calls, so a test can tell one call per assigned instance from one call per
    // read.
    int AfterLoads = 0;
    void OnAfterLoad() override { ++AfterLoads; }
};

// The hand-written pair that SetUp registers for the binary format. The field number used for
// writing must stay the one tested for reading, or Count would be skipped as an unknown field and
// stay 0.
struct ColorTableExtension {
    static void ToBSArray(const ColorTable& v) { ByteSerializerFields::Int32(1, v.Count); }
    // Fills the object it is given, or makes one at the first field if it gets null. Data without
    // a field therefore returns v as it came, which may be null.
    static std::shared_ptr<ColorTable> FromBSArray(std::shared_ptr<ColorTable> v, ByteSerializer::Data d) {
        int field = ByteSerializer::ReadToken(d);
        if (field > 0 && !v) v = std::make_shared<ColorTable>();
        while (field > 0) {
            if (field == 1) {
                v->Count = ByteSerializer::ReadInt32Variant(d);
            } else {
                // An unknown field still has to be consumed, otherwise the next ReadToken would
                // start inside its value.
                ByteSerializer::ReadSkip(d);
            }
            field = ByteSerializer::ReadToken(d);
        }
        return v;
    }
};

// An engine JSON data asset.
class MapTable : public TarvoJsonLoader<MapTable> {
public:
    int Count = 0;
};

// A mapper JSON data asset.
class BundleTable : public JsonLoader<BundleTable> {
public:
    int Count = 0;
};

std::vector<std::uint8_t> ColorBytes(int count) {
    ColorTable table;
    table.Count = count;
    return ByteSerializer::SerializeReturn(table);
}

// CountJson(4) gives {"Count":4}, the text form both JSON loaders read in these tests.
std::string CountJson(int count) { return "{\"Count\":" + std::to_string(count) + "}"; }

class LoaderTest : public PersistenceFixture {
protected:
    // The base set-up runs first and the types are registered before NewGame, so they are known by
    // the time a test first asks for an instance.
    void SetUp() override {
        PersistenceFixture::SetUp();
        Engine::Reflect::Registry::RegisterModule("LoaderTestTypes", [](Engine::Reflect::ModuleBuilder& m) {
            m.Class<ColorTable>("ColorTable").Field("Count", &ColorTable::Count);
            m.Class<MapTable>("MapTable", "Game").Field("Count", &MapTable::Count);
            m.Class<BundleTable>("BundleTable", "Game").Field("Count", &BundleTable::Count);
        });
        ByteSerializer::RegisterPair<ColorTable, ColorTableExtension>();
        NewGame(); // the loaders' instances and paths are the game's
    }
};

// One of the two loaders that read an override from the documents folder.
struct OverridingLoader {
    const char* name;
    std::string overrideFile;
    // Writes a well-formed override with the given Count; writeRawOverride puts down the text
    // exactly as given, which is how damaged content gets in.
    std::function<void(int)> writeOverride;
    std::function<void(int)> addResource;
    std::function<void(const std::string&)> writeRawOverride;
    std::function<void(const std::string&)> addRawResource;
    std::function<int()> count; // Count of the instance
    std::function<const void*()> instance;
    // Drops the cached instance, so that the next count or instance call has to load again.
    std::function<void()> reset;
    // Bytes the format cannot read: a text field longer than the file, or JSON cut short.
    std::string damaged;
};

class OverridingLoaderTest : public LoaderTest {
protected:
    // The lambdas capture nothing and look up the documents folder when called. The damaged binary
    // text is split into two literals because a hex escape swallows every hex digit after it:
    // written in one piece, the "ab" would become part of the escape.
    std::vector<OverridingLoader> Loaders() {
        return {
            {"binary", Documents() + "ColorTable_bs.bytes",
             [](int n) { WriteFile(Documents() + "ColorTable_bs.bytes", ColorBytes(n)); },
             [](int n) { Engine::Resources::AddForTests("Generated/ColorTable_bs", ColorBytes(n)); },
             [](const std::string& raw) { WriteFile(Documents() + "ColorTable_bs.bytes", raw); },
             [](const std::string& raw) {
                 Engine::Resources::AddForTests("Generated/ColorTable_bs", {raw.begin(), raw.end()});
             },
             [] { return ColorTable::Instance()->Count; },
             [] { return (const void*)ColorTable::Instance().get(); }, [] { ColorTable::RecacheInstance(); },
             std::string("\x12\x64"
                         "ab")},
            {"engine JSON", Documents() + "MapTable_bs.txt",
             [](int n) { WriteFile(Documents() + "MapTable_bs.txt", CountJson(n)); },
             [](int n) { Engine::Resources::AddTextForTests("Generated/MapTable_bs", CountJson(n)); },
             [](const std::string& raw) { WriteFile(Documents() + "MapTable_bs.txt", raw); },
             [](const std::string& raw) { Engine::Resources::AddTextForTests("Generated/MapTable_bs", raw); },
             [] { return MapTable::Instance()->Count; },
             [] { return (const void*)MapTable::Instance().get(); },
             [] { MapTable::AssignInstance(nullptr); }, "{\"Count\":"},
        };
    }
};

TEST_F(OverridingLoaderTest, OverrideWinsThenResourceThenDefault) {
    struct Case {
        bool withOverride;
        bool withResource;
        int expected;
    };
    // The override always carries 1 and the resource 2, while 0 is the Count of a default object,
    // so the number alone tells which source was used.
    const Case cases[] = {{true, true, 1}, {false, true, 2}, {true, false, 1}, {false, false, 0}};
    for (const OverridingLoader& l : Loaders()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(l.name) + " override " + std::to_string(c.withOverride) + " resource " +
                         std::to_string(c.withResource));
            // All cases share one SetUp, so file, resources and instance are cleared by hand.
            // Without the reset, the instance with Count 1 from the first case would also answer
            // the second, which expects 2.
            std::filesystem::remove(l.overrideFile);
            Engine::Resources::ResetForTests();
            l.reset();
            if (c.withOverride) l.writeOverride(1);
            if (c.withResource) l.addResource(2);
            EXPECT_EQ(l.count(), c.expected);
        }
    }
}

TEST_F(OverridingLoaderTest, SecondReadReturnsTheSameObjectWithoutReading) {
    for (const OverridingLoader& l : Loaders()) {
        SCOPED_TRACE(l.name);
        l.addResource(2);
        const void* first = l.instance();
        // The override would win on a fresh load, so a second read of the sources would show 5
        // instead of 2.
        l.writeOverride(5);
        EXPECT_EQ(l.instance(), first);
        EXPECT_EQ(l.count(), 2);
    }
}

TEST_F(OverridingLoaderTest, UnreadableOverrideIsLoggedAndSkipped) {
    for (const OverridingLoader& l : Loaders()) {
        SCOPED_TRACE(l.name);
        TestSupport::CaptureLog();
        l.writeRawOverride(l.damaged);
        l.addResource(2);
        EXPECT_EQ(l.count(), 2) << "the resource stands in";
        EXPECT_TRUE(Engine::Log::Contains(l.overrideFile));

        // The damaged override stays on disk, so this second load meets it again, now with no
        // resource to fall back on.
        l.reset();
        Engine::Resources::ResetForTests();
        EXPECT_EQ(l.count(), 0) << "with no resource the default stands in";
    }
}

TEST_F(OverridingLoaderTest, UnreadableResourceFailsEveryRead) {
    for (const OverridingLoader& l : Loaders()) {
        SCOPED_TRACE(l.name);
        l.addRawResource(l.damaged);
        EXPECT_ANY_THROW(l.count());
        EXPECT_ANY_THROW(l.count()) << "nothing was kept, so the next read tries again";
        // There is no reset here on purpose: reading 0 right after the resources are cleared shows
        // that the failed loads left no instance behind.
        Engine::Resources::ResetForTests();
        EXPECT_EQ(l.count(), 0);
    }
}

TEST_F(LoaderTest, EmptyOrOneByteBinaryOverrideGivesTheConstructedObject) {
    // One byte is too short for a field: even a field key reads as the end of the record.
    for (const std::string& content : {std::string(), std::string("\x08")}) {
        SCOPED_TRACE(content.size());
        ColorTable::RecacheInstance();
        WriteFile(Documents() + "ColorTable_bs.bytes", content);
        Engine::Resources::AddForTests("Generated/ColorTable_bs", ColorBytes(2));
        const auto table = ColorTable::Instance();
        // The resource holds 2, so a 0 shows that the nearly empty override was accepted, unlike a
        // damaged one, which lets the resource stand in.
        EXPECT_EQ(table->Count, 0) << "the resource is not read";
        EXPECT_EQ(table->AfterLoads, 1);
        EXPECT_FALSE(Engine::Log::Contains("could not be read")) << "an empty override is no damaged one";
    }
}

TEST_F(LoaderTest, EveryAssignedInstanceGetsItsAfterLoadCall) {
    EXPECT_EQ(ColorTable::Instance()->AfterLoads, 1);
    // The second read still sees 1 because the hook belongs to the assignment and not to the
    // access.
    EXPECT_EQ(ColorTable::Instance()->AfterLoads, 1);

    auto replacement = std::make_shared<ColorTable>();
    ColorTable::Set(replacement);
    EXPECT_EQ(ColorTable::Instance(), replacement);
    EXPECT_EQ(replacement->AfterLoads, 1);

    // The resource is added after this call and is still expected to be found, so the instance
    // must be dropped here and loaded only at the next Instance call.
    ColorTable::RecacheInstance();
    Engine::Resources::AddForTests("Generated/ColorTable_bs", ColorBytes(3));
    EXPECT_EQ(ColorTable::Instance()->Count, 3) << "a recached instance loads again";
}

TEST_F(LoaderTest, SetRefusesAnotherDataClass) {
    // A loader of colour tables that is not itself a colour table.
    EXPECT_THROW(ColorTable::Set(std::make_shared<Loader<ColorTable>>()), std::bad_cast);
    ColorTable::Set(nullptr);
    // Looks at the stored pointer directly, since going through Instance would load a new object
    // and hide the null.
    EXPECT_EQ(ColorTable::Static().instance, nullptr);
}

TEST_F(LoaderTest, SavedOverrideIsReadBack) {
    ColorTable::Instance()->Count = 8;
    ASSERT_TRUE(ColorTable::SavePersistentFile());
    // Without this the 8 would come from the object still in memory and say nothing about the
    // saved file.
    ColorTable::RecacheInstance();
    EXPECT_EQ(ColorTable::Instance()->Count, 8);
}

TEST_F(LoaderTest, PathsFollowTheNameAndFormat) {
    const auto& bytes = ColorTable::Static();
    EXPECT_EQ(bytes.LOADER_IDENTIFIER, "_bs");
    EXPECT_EQ(bytes.SERIALIZED_FILE, "ColorTable_bs");
    // Resource names carry no extension, while the asset, project and persistent file names do:
    // .bytes for binary and .txt for JSON.
    EXPECT_EQ(bytes.SERIALIZED_RESOURCES_FILENAME, "Generated/ColorTable_bs");
    EXPECT_EQ(bytes.SERIALIZED_ASSET_FILENAME, "Assets/Resources/Generated/ColorTable_bs.bytes");
    EXPECT_EQ(bytes.SERIALIZED_FILENAME_WITHEXTENSION, "ColorTable_bs.bytes");
    EXPECT_EQ(bytes.SERIALIZED_PERSISTENT_FILENAME, Documents() + "ColorTable_bs.bytes");
    EXPECT_EQ(bytes.SERIALIZED_PROJECT_FILENAME,
              Engine::Paths::ApplicationDataPath() + "/Resources/Generated/ColorTable_bs.bytes");
    EXPECT_EQ(bytes.Serializer->VersionNumber(), 3);

    const auto& engineJson = MapTable::Static();
    EXPECT_EQ(engineJson.LOADER_IDENTIFIER, "_bs") << "the binary loader's identifier";
    EXPECT_EQ(engineJson.SERIALIZED_FILE, "MapTable_bs") << "the simple name, without namespace";
    EXPECT_EQ(engineJson.SERIALIZED_RESOURCES_FILENAME, "Generated/MapTable_bs");
    EXPECT_EQ(engineJson.SERIALIZED_ASSET_FILENAME, "Assets/Resources/Generated/MapTable_bs.txt");
    EXPECT_EQ(engineJson.SERIALIZED_PERSISTENT_FILENAME, Documents() + "MapTable_bs.txt");
    EXPECT_EQ(engineJson.Serializer->VersionNumber(), 2);

    // The mapper loader differs in two ways: its suffix is _json, and its asset lies outside the
    // Generated folder.
    const auto& mapper = BundleTable::Static();
    EXPECT_EQ(mapper.SERIALIZED_FILE, "BundleTable_json");
    EXPECT_EQ(mapper.SERIALIZED_ASSET_FILENAME, "Assets/Resources/BundleTable_json.txt");
    EXPECT_EQ(mapper.SERIALIZED_PERSISTENT_FILENAME, Documents() + "BundleTable_json.txt");
}

TEST_F(LoaderTest, JsonLoaderReadsOnlyTheResource) {
    WriteFile(Documents() + "BundleTable_json.txt", CountJson(1));
    EXPECT_EQ(BundleTable::Instance()->Count, 0) << "the documents folder is not consulted";

    BundleTable::RecacheInstance();
    Engine::Resources::AddTextForTests("BundleTable_json", CountJson(4));
    EXPECT_EQ(BundleTable::Instance()->Count, 4);

    // The instance with Count 4 has to go first, or it would be returned and the broken text never
    // parsed.
    BundleTable::RecacheInstance();
    Engine::Resources::AddTextForTests("BundleTable_json", "{\"Count\": [");
    EXPECT_THROW(BundleTable::Instance(), WJson::JsonException);
}

TEST_F(LoaderTest, PreloadingFinishesAtOnceWithTheLoadingLabel) {
    ColorTable colors;
    MapTable map;
    BundleTable bundle;
    IPreloadSingleton* singletons[] = {&colors, &map, &bundle};
    for (IPreloadSingleton* singleton : singletons) {
        EXPECT_EQ(singleton->Name(), "loading");
        // The callback holds a reference to this local, which works because it has run by the time
        // AsyncPreload returns. A total of 1 also shows that Preload does not call it.
        int finished = 0;
        singleton->Preload();
        singleton->AsyncPreload([&finished] { ++finished; });
        EXPECT_EQ(finished, 1);
        EXPECT_THROW(singleton->AsyncPreload(nullptr), Vexo::NullReferenceError);
    }
    EXPECT_TRUE(colors.InBuild());
    EXPECT_TRUE(map.InBuild());
}

TEST_F(LoaderTest, LoadingLabelComesFromTheLocalisationOnceThereIsOne) {
    Vexo::Loaders::SetLocalisedTextSource(
        [](std::string_view key) { return key == "loading" ? std::string("Laden") : std::string(key); });
    ColorTable colors;
    MapTable map;
    BundleTable bundle;
    for (IPreloadSingleton* singleton : std::initializer_list<IPreloadSingleton*>{&colors, &map, &bundle})
        EXPECT_EQ(singleton->Name(), "Laden");
    // The text source is shared by all loaders and outlives this test's objects, so it is taken
    // out again; otherwise a later test expecting "loading" could get "Laden". The same colors
    // object then changes its answer, so the label is looked up at each call.
    Vexo::Loaders::SetLocalisedTextSource(nullptr);
    EXPECT_EQ(colors.Name(), "loading") << "without a table a key shows as itself";
}

} // namespace
