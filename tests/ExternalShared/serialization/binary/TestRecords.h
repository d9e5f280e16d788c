/*
 * Turns small test structs into field-numbered bytes and back. A pair's ToBSArray writes members
 * through ByteSerializerFields, and its FromBSArray loops over ReadToken until the field number is
 * no longer positive. The read position is static in ByteSerializer, so each branch of a loop must
 * consume exactly its field's value. TestSprite nests itself through its children, and TestBase
 * carries TestSub in a block of its own. RegisterTestRecords ties the two top-level types to their
 * pairs for calls such as Deserialize<TestBase>, which name only the record.
 */
#pragma once

// Small records of the tests' own, written the way every record pair is written.
#include "ExternalShared/serialization/ByteSerializerFields.h"
#include "ExternalShared/serialization/records/MathRecordPairs.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace BinaryTest {

// A sprite-like record: 1 Name, 2 Position (Vector3 record), 3 Scale (float), 4 Order (int),
// 5 Visible (bool), 6 Children (list of records), 7 Frames (list of ints).
struct TestSprite {
    std::optional<std::string> Name;
    Engine::Vector3 Position;
    float Scale = 0;
    int Order = 0;
    bool Visible = false;
    // Stays null until field 6 is met, so a missing list can be told from an empty one.
    std::shared_ptr<std::vector<std::shared_ptr<TestSprite>>> Children;
    std::shared_ptr<std::vector<int>> Frames;
};

struct TestSpriteExtension {
    static void ToBSArray(const TestSprite& v) {
        using F = ByteSerializerFields;
        F::String(1, v.Name);
        F::ValueRecord<Vector3Extension>(2, v.Position);
        F::Float(3, v.Scale);
        F::Int32(4, v.Order);
        F::Bool(5, v.Visible);
        F::RecordList<TestSpriteExtension>(6, v.Children.get());
        F::IntList(7, v.Frames.get());
    }
    // Callers must use the returned pointer, since a null v is replaced by a new object. With a
    // null v and no fields the result is null; an object passed in keeps the members that the data
    // leaves out.
    static std::shared_ptr<TestSprite> FromBSArray(std::shared_ptr<TestSprite> v, ByteSerializer::Data d) {
        using F = ByteSerializerFields;
        using S = ByteSerializer;
        int field = S::ReadToken(d);
        if (field > 0 && !v) v = std::make_shared<TestSprite>();
        while (field > 0) {
            switch (field) {
            case 1: v->Name = S::ReadString(d); break;
            case 2: v->Position = F::ReadValueRecord<Vector3Extension, Engine::Vector3>(d); break;
            case 3: v->Scale = S::ReadFloat(d); break;
            case 4: v->Order = S::ReadInt32Variant(d); break;
            case 5: v->Visible = S::ReadBool(d); break;
            case 6:
                // A fresh vector replaces the old one, so a list already in v, or an earlier field
                // 6 in the same data, is dropped and not appended to.
                v->Children = std::make_shared<std::vector<std::shared_ptr<TestSprite>>>();
                F::ReadRecordList<TestSpriteExtension>(d, *v->Children);
                break;
            case 7:
                v->Frames = std::make_shared<std::vector<int>>();
                F::ReadIntList(d, *v->Frames);
                break;
            // An unknown field's value still has to be stepped over, or the next ReadToken would
            // take its bytes for a key.
            default: S::ReadSkip(d); break;
            }
            field = S::ReadToken(d);
        }
        return v;
    }
};

// A base record that carries one subtype under field 1500.
struct TestBase {
    // Makes the type polymorphic, which dynamic_pointer_cast needs to recognise a TestSub behind a
    // TestBase pointer.
    virtual ~TestBase() = default;
    int Id = 0;
};
struct TestSub : TestBase {
    std::optional<std::string> Label;
};
struct TestOther : TestBase {};

struct TestSubExtension {
    static void ToBSArray(const TestSub& v) { ByteSerializerFields::String(1, v.Label); }
    static std::shared_ptr<TestSub> FromBSArray(std::shared_ptr<TestSub> v, ByteSerializer::Data d) {
        using S = ByteSerializer;
        int field = S::ReadToken(d);
        if (field > 0 && !v) v = std::make_shared<TestSub>();
        while (field > 0) {
            if (field == 1) {
                v->Label = S::ReadString(d);
            } else {
                S::ReadSkip(d);
            }
            field = S::ReadToken(d);
        }
        return v;
    }
};

struct TestBaseExtension {
    static void ToBSArray(const TestBase& v) {
        // Must stay ahead of Id, because the reader picks the object's type from this field. The
        // name passed in is the parent shown in the error for an unexpected type.
        ByteSerializerFields::IncludedSubtype<TestBase, TestSub, TestSubExtension>(1500, v, "TestBase");
        ByteSerializerFields::Int32(1, v.Id);
    }
    static std::shared_ptr<TestBase> FromBSArray(std::shared_ptr<TestBase> v, ByteSerializer::Data d) {
        using S = ByteSerializer;
        int field = S::ReadToken(d);
        // The type is not known yet, so a plain TestBase is made even when the first field is
        // 1500.
        if (field > 0 && !v) v = std::make_shared<TestBase>();
        while (field > 0) {
            switch (field) {
            // Takes v itself so that it can be pointed at a TestSub. In E2 5D 03 0A 01 73 08 03
            // the switch happens first, and the Id 3 then lands in the new object.
            case 1500: ByteSerializerFields::ReadIncludedSubtype<TestSub, TestSubExtension>(d, v); break;
            case 1: v->Id = S::ReadInt32Variant(d); break;
            default: S::ReadSkip(d); break;
            }
            field = S::ReadToken(d);
        }
        return v;
    }
};

// Only the base of the family is registered; TestSub is reached through TestBaseExtension, and
// TestOther has no pair at all.
inline void RegisterTestRecords() {
    ByteSerializer::RegisterPair<TestSprite, TestSpriteExtension>();
    ByteSerializer::RegisterPair<TestBase, TestBaseExtension>();
}

} // namespace BinaryTest
