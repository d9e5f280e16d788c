/*
 * Supplies the record types and the fixture that the storage tests share. Three variants of one
 * hook-logging record differ in their marker and binary pair, which decide the serializer they
 * get. The hooks append to one process-wide list, and OnInvalidate also runs a process-wide
 * action, so the fixture empties the list before a test and drops the action after it. SetUp
 * registers the types anew each time, because the base TearDown resets the registry and the byte
 * serializer.
 */
#pragma once

#include "PersistenceFixture.h"

#include "Engine/reflect/ModuleBuilder.h"
#include "Engine/reflect/Registry.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/serialization/ByteSerializerFields.h"
#include "ExternalShared/serialization/storage/StorageHooks.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "ExternalShared/serialization/storage/SyncableObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace StorageTest {

// Every hook call of the fixture records, as "<label>.<hook>", in call order.
inline std::vector<std::string>& Calls() {
    // A static inside an inline function is one object for the whole program, so records and tests
    // in different source files see the same list.
    static std::vector<std::string> calls;
    return calls;
}

// Run by every OnInvalidate of the fixture records, when set: a hook that uses the storage.
inline std::function<void()>& InvalidateAction() {
    static std::function<void()> action;
    return action;
}

// A stored record that logs its hooks; the base of the three format variants below.
class Recorded : public IOnCreateNew,
                 public IOnReBuild,
                 public IOnLoaded,
                 public IOnSave,
                 public IOnInvalidate {
public:
    int Coins = 0;
    // The default shows up in the log: a record nobody has renamed logs as "new.OnSave".
    std::string Label = "new";

    void OnCreateNew() override { Log("OnCreateNew"); }
    void OnReBuild() override { Log("OnReBuild"); }
    void OnLoaded() override { Log("OnLoaded"); }
    void OnSave() override {
        // Logged before the throw, so a failed save still leaves its entry.
        Log("OnSave");
        if (ThrowOnSave) throw std::runtime_error("save hook failed");
    }
    void OnInvalidate() override {
        Log("OnInvalidate");
        // Calling an empty std::function throws, hence the check first.
        if (InvalidateAction()) InvalidateAction()();
    }

    // Not registered as a field, so it is not stored and a loaded record starts with false.
    bool ThrowOnSave = false;

private:
    // Reads the label at the moment of the call. Renaming a record changes its later entries, and
    // a loaded record logs under the label from its file.
    void Log(const char* hook) { Calls().push_back(Label + "." + hook); }
};

// Engine JSON through its marker.
class EngineRecord : public Recorded, public ITarvoJsonSerializable {};
// The JSON mapper: no marker, no binary pair.
class MapperRecord : public Recorded {};
// Binary, although it carries the engine JSON marker too.
class BinaryRecord : public Recorded, public ITarvoJsonSerializable {};

struct BinaryRecordExtension {
    static void ToBSArray(const BinaryRecord& v) {
        // The numbers 1 and 2 must match the cases in FromBSArray, or a value is read into the
        // wrong field or skipped.
        ByteSerializerFields::Int32(1, v.Coins);
        ByteSerializerFields::String(2, v.Label);
    }
    static std::shared_ptr<BinaryRecord> FromBSArray(std::shared_ptr<BinaryRecord> v,
                                                     ByteSerializer::Data d) {
        int field = ByteSerializer::ReadToken(d);
        // The object is made when a first field turns up, so input without fields returns the v
        // that was passed in, null included.
        if (field > 0 && !v) v = std::make_shared<BinaryRecord>();
        while (field > 0) {
            switch (field) {
            case 1:
                v->Coins = ByteSerializer::ReadInt32Variant(d);
                break;
            case 2:
                v->Label = ByteSerializer::ReadString(d).value_or("");
                break;
            default:
                // Moves past the value of an unknown field. Without it the next ReadToken would
                // take that value's bytes for a field.
                ByteSerializer::ReadSkip(d);
                break;
            }
            field = ByteSerializer::ReadToken(d);
        }
        return v;
    }
};

class SyncRecord : public SyncableObject, public ISyncableObject, public ITarvoJsonSerializable {
public:
    // Not registered, so the count is not stored and shows the OnUpgrade calls on this one object.
    int Upgrades = 0;
    std::string Stamped;
    void OnUpgrade() override { ++Upgrades; }
    std::string GetTimeStamp() override { return Stamped; }
    void SetTimeStamp(const std::string& currentTime) override { Stamped = currentTime; }
    void SetCloudTimeStamp(const std::string&) override {}
};

class Unbuildable : public ITarvoJsonSerializable {
public:
    Unbuildable() { throw std::runtime_error("no default"); }
};

class StorageFixture : public PersistenceFixture {
protected:
    void SetUp() override {
        PersistenceFixture::SetUp();
        // The second argument of Class becomes the front of the full name, as in
        // Game.Save.EngineRecord; without it the name is plain, as in BinaryRecord. StorageManager
        // names the files after it.
        Engine::Reflect::Registry::RegisterModule("StorageTestTypes", [](Engine::Reflect::ModuleBuilder& m) {
            RegisterStorageTypes(m);
            m.Class<Recorded>("Recorded", "Game.Save")
                .Field("Coins", &Recorded::Coins)
                .Field("Label", &Recorded::Label);
            m.Class<EngineRecord>("EngineRecord", "Game.Save")
                .Base<Recorded>()
                .Implements<ITarvoJsonSerializable>();
            m.Class<MapperRecord>("MapperRecord", "Game.Save").Base<Recorded>();
            m.Class<BinaryRecord>("BinaryRecord").Base<Recorded>().Implements<ITarvoJsonSerializable>();
            m.Class<SyncRecord>("SyncRecord").Base<SyncableObject>().Implements<ITarvoJsonSerializable>();
            m.Class<Unbuildable>("Unbuildable").Implements<ITarvoJsonSerializable>();
        });
        ByteSerializer::RegisterPair<BinaryRecord, BinaryRecordExtension>();
        Calls().clear();
    }

    void TearDown() override {
        // Comes before the base TearDown, so that no hook run while the game is ended can call an
        // action left by the test.
        InvalidateAction() = nullptr;
        PersistenceFixture::TearDown();
    }
};

} // namespace StorageTest
