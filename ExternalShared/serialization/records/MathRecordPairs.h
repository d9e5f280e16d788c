/*
 * Binds the engine's math types to the shared float record code. The plain types only supply
 * accessors that copy their components to and from a float array, the matrix hands over its own
 * storage, and the bounds nest two vector records. FromBSArray opens a cursor over the data, lets
 * Read consume it and then stores it. Read leaves the storing to its caller, so it can also work
 * on a cursor that someone else opened.
 */
#pragma once

#include "ExternalShared/serialization/records/FloatRecordPair.h"

// The pairs of the engine's math value types (the colour's, with its helpers, is ColorExtension
// in media/).

struct Vector2Extension
    : MathRecordPairsDetail::FloatRecordPair<Engine::Vector2, 2, MathRecordPairsDetail::GetVector2,
                                             MathRecordPairsDetail::SetVector2> {};
// Zero components are left out: (0, 5, 0) is written as field 2 alone.
struct Vector3Extension
    : MathRecordPairsDetail::FloatRecordPair<Engine::Vector3, 3, MathRecordPairsDetail::GetVector3,
                                             MathRecordPairsDetail::SetVector3> {};
struct Vector4Extension
    : MathRecordPairsDetail::FloatRecordPair<Engine::Vector4, 4, MathRecordPairsDetail::GetVector4,
                                             MathRecordPairsDetail::SetVector4> {};
struct QuaternionExtension
    : MathRecordPairsDetail::FloatRecordPair<Engine::Quaternion, 4, MathRecordPairsDetail::GetQuaternion,
                                             MathRecordPairsDetail::SetQuaternion> {};
struct RectExtension : MathRecordPairsDetail::FloatRecordPair<Engine::Rect, 4, MathRecordPairsDetail::GetRect,
                                                              MathRecordPairsDetail::SetRect> {};

// Fields 1 to 16 run down each column (m00, m10, m20, m30, m01, ...), the matrix's own
// storage order.
struct Matrix4x4Extension {
    static void ToBSArray(const Engine::Matrix4x4& value) {
        // values[4], which is m01, goes out as field 5; the reservation is 16 * 6 = 96 bytes.
        MathRecordPairsDetail::WriteFloats<16>(value.values);
    }
    static Engine::Matrix4x4 FromBSArray(Engine::Matrix4x4 value, ByteSerializer::Data data) {
        ByteReadCursor cursor(data);
        value = Read(cursor, value);
        cursor.Store();
        return value;
    }
    static Engine::Matrix4x4 Read(ByteReadCursor& cursor, Engine::Matrix4x4 value) {
        // Elements absent from the data keep the caller's value: a zero m00 is not written, so
        // reading over an identity matrix leaves it 1.
        MathRecordPairsDetail::ReadFloats<16>(value.values, cursor);
        return value;
    }
};

// Field 1 the center and field 2 the extents, each a Vector3 record, always written.
struct BoundsExtension {
    static void ToBSArray(const Engine::Bounds& value) {
        ByteSerializerFields::ValueRecord<Vector3Extension>(1, value.center);
        ByteSerializerFields::ValueRecord<Vector3Extension>(2, value.extents);
    }
    static Engine::Bounds FromBSArray(Engine::Bounds value, ByteSerializer::Data data) {
        ByteReadCursor cursor(data);
        value = Read(cursor, value);
        cursor.Store();
        return value;
    }
    static Engine::Bounds Read(ByteReadCursor& cursor, Engine::Bounds value) {
        int field = cursor.ReadToken();
        while (field > 0) {
            switch (field) {
            case 1:
                // The present center is not passed in, so components missing from the nested
                // record cannot keep their earlier values, unlike in a plain vector read.
                value.center =
                    ByteSerializerFields::ReadValueRecord<Vector3Extension, Engine::Vector3>(cursor);
                break;
            case 2:
                value.extents =
                    ByteSerializerFields::ReadValueRecord<Vector3Extension, Engine::Vector3>(cursor);
                break;
            default:
                // The unknown value must be consumed, or the next ReadToken would take its bytes
                // for a key.
                cursor.ReadSkip();
                break;
            }
            field = cursor.ReadToken();
        }
        return value;
    }
};
