#pragma once

#include "Engine/core/Bounds.h"
#include "Engine/core/Color.h"
#include "Engine/core/Matrix4x4.h"
#include "Engine/core/Quaternion.h"
#include "Engine/core/Rect.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/core/Vector4.h"
#include "ExternalShared/serialization/ByteSerializerFields.h"

// Record pairs of the engine's math value types. Every component is a Fixed32 float written
// only when it is not 0, under field numbers 1, 2, ... in member order; a reader starts from
// the value it is given and replaces the components present in the data. Inline: these sit
// in the inner loops of mesh and manifest records.

namespace MathRecordPairsDetail {

// Reads float fields 1..N into components[0..N); unknown fields are skipped.
template <int N>
inline void ReadFloats(float* components, ByteSerializer::Data data) {
    int field = ByteSerializer::ReadToken(data);
    while (field > 0) {
        if (field <= N) {
            components[field - 1] = ByteSerializer::ReadFloat(data);
        } else {
            ByteSerializer::ReadSkip(data);
        }
        field = ByteSerializer::ReadToken(data);
    }
}

// All components in one reservation: a key of at most two bytes and four value bytes each.
template <int N>
inline void WriteFloats(const float* components) {
    std::uint8_t* p = ByteSerializer::Reserve(N * 6);
    std::uint8_t* const start = p;
    for (int i = 0; i < N; ++i) {
        if (components[i] == 0.0f) continue;
        p = ByteSerializer::PutVarint32(p, ByteSerializer::Key(i + 1, WireType::Fixed32));
        p = ByteSerializer::PutFixed32(p, std::bit_cast<std::uint32_t>(components[i]));
    }
    if (p != start) ByteSerializer::CurrentWireType = static_cast<int>(WireType::Fixed32);
    ByteSerializer::Commit(p);
}

} // namespace MathRecordPairsDetail

struct Vector2Extension {
    static void ToBSArray(Engine::Vector2 value) {
        const float c[2] = {value.x, value.y};
        MathRecordPairsDetail::WriteFloats<2>(c);
    }
    static Engine::Vector2 FromBSArray(Engine::Vector2 value, ByteSerializer::Data data) {
        float c[2] = {value.x, value.y};
        MathRecordPairsDetail::ReadFloats<2>(c, data);
        return {c[0], c[1]};
    }
};

struct Vector3Extension {
    static void ToBSArray(Engine::Vector3 value) {
        const float c[3] = {value.x, value.y, value.z};
        MathRecordPairsDetail::WriteFloats<3>(c);
    }
    static Engine::Vector3 FromBSArray(Engine::Vector3 value, ByteSerializer::Data data) {
        float c[3] = {value.x, value.y, value.z};
        MathRecordPairsDetail::ReadFloats<3>(c, data);
        return {c[0], c[1], c[2]};
    }
};

struct Vector4Extension {
    static void ToBSArray(Engine::Vector4 value) {
        const float c[4] = {value.x, value.y, value.z, value.w};
        MathRecordPairsDetail::WriteFloats<4>(c);
    }
    static Engine::Vector4 FromBSArray(Engine::Vector4 value, ByteSerializer::Data data) {
        float c[4] = {value.x, value.y, value.z, value.w};
        MathRecordPairsDetail::ReadFloats<4>(c, data);
        return {c[0], c[1], c[2], c[3]};
    }
};

struct QuaternionExtension {
    static void ToBSArray(Engine::Quaternion value) {
        const float c[4] = {value.x, value.y, value.z, value.w};
        MathRecordPairsDetail::WriteFloats<4>(c);
    }
    static Engine::Quaternion FromBSArray(Engine::Quaternion value, ByteSerializer::Data data) {
        float c[4] = {value.x, value.y, value.z, value.w};
        MathRecordPairsDetail::ReadFloats<4>(c, data);
        return {c[0], c[1], c[2], c[3]};
    }
};

// x, y (the position), width, height.
struct RectExtension {
    static void ToBSArray(Engine::Rect value) {
        const float c[4] = {value.x, value.y, value.width, value.height};
        MathRecordPairsDetail::WriteFloats<4>(c);
    }
    static Engine::Rect FromBSArray(Engine::Rect value, ByteSerializer::Data data) {
        float c[4] = {value.x, value.y, value.width, value.height};
        MathRecordPairsDetail::ReadFloats<4>(c, data);
        return {c[0], c[1], c[2], c[3]};
    }
};

struct ColorExtension {
    static void ToBSArray(Engine::Color value) {
        const float c[4] = {value.r, value.g, value.b, value.a};
        MathRecordPairsDetail::WriteFloats<4>(c);
    }
    static Engine::Color FromBSArray(Engine::Color value, ByteSerializer::Data data) {
        float c[4] = {value.r, value.g, value.b, value.a};
        MathRecordPairsDetail::ReadFloats<4>(c, data);
        return {c[0], c[1], c[2], c[3]};
    }
};

// Fields 1 to 16 run down each column (m00, m10, m20, m30, m01, ...), the matrix's own
// storage order.
struct Matrix4x4Extension {
    static void ToBSArray(const Engine::Matrix4x4& value) { MathRecordPairsDetail::WriteFloats<16>(value.values); }
    static Engine::Matrix4x4 FromBSArray(Engine::Matrix4x4 value, ByteSerializer::Data data) {
        MathRecordPairsDetail::ReadFloats<16>(value.values, data);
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
        int field = ByteSerializer::ReadToken(data);
        while (field > 0) {
            switch (field) {
            case 1: value.center = ByteSerializerFields::ReadValueRecord<Vector3Extension, Engine::Vector3>(data); break;
            case 2: value.extents = ByteSerializerFields::ReadValueRecord<Vector3Extension, Engine::Vector3>(data); break;
            default: ByteSerializer::ReadSkip(data); break;
            }
            field = ByteSerializer::ReadToken(data);
        }
        return value;
    }
};
