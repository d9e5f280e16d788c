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

#include <bit>
#include <cstdint>
#include <utility>

// Record pairs of the engine's math value types. Every component is a Fixed32 float written
// only when it is not 0, under field numbers 1, 2, ... in member order; a reader starts from
// the value it is given and replaces the components present in the data. Inline: these sit
// in the inner loops of mesh and manifest records.

namespace MathRecordPairsDetail {

// Reads float fields 1..N into components[0..N); unknown fields are skipped.
template <int N> inline void ReadFloats(float* components, ByteSerializer::Data data) {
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

// components[index] = value with constant indices only, so that a small local array of
// components is kept in registers; a store at a run-time index would put it in memory, and
// reading it back whole after single-float stores stalls on the store forwarding.
template <int N> inline void PutComponent(float* components, int index, float value) {
    if constexpr (N <= 4) {
        [&]<int... I>(std::integer_sequence<int, I...>) {
            ((index == I ? (components[I] = value, 0) : 0), ...);
        }
        (std::make_integer_sequence<int, N>{});
    } else {
        components[index] = value;
    }
}

// The same through a cursor. Writers put the components in field order, so fields 1, 2, ...
// are taken in that order first, without a loop; whatever follows (unknown, repeated or
// reordered fields) goes through the general loop, so the reads are the same in every case.
template <int N> inline void ReadFloats(float* components, ByteReadCursor& cursor) {
    int field = cursor.ReadToken();
    if constexpr (N <= 4) {
        [&]<int... I>(std::integer_sequence<int, I...>) {
            ((field == I + 1 ? (components[I] = cursor.ReadFloat(), field = cursor.ReadToken(), 0) : 0), ...);
        }
        (std::make_integer_sequence<int, N>{});
    }
    while (field > 0) {
        if (field <= N) {
            PutComponent<N>(components, field - 1, cursor.ReadFloat());
        } else {
            cursor.ReadSkip();
        }
        field = cursor.ReadToken();
    }
}

// All components in one reservation: a key of at most two bytes and four value bytes each.
template <int N> inline void WriteFloats(const float* components) {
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

// A member of N floats as one length field: key, length and components in one reservation.
// The content is at most N * 6 bytes, so for N up to 16 the length is always one byte.
template <int N> inline void WriteFloatsField(int fieldNumber, const float* components) {
    static_assert(N * 6 < 128);
    std::uint8_t* p =
        ByteSerializer::PutVarint32(ByteSerializer::Reserve(ByteSerializer::Variant32Size + 1 + N * 6),
                                    ByteSerializer::Key(fieldNumber, WireType::Length));
    std::uint8_t* const length = p++;
    std::uint8_t* const start = p;
    for (int i = 0; i < N; ++i) {
        if (components[i] == 0.0f) continue;
        p = ByteSerializer::PutVarint32(p, ByteSerializer::Key(i + 1, WireType::Fixed32));
        p = ByteSerializer::PutFixed32(p, std::bit_cast<std::uint32_t>(components[i]));
    }
    *length = static_cast<std::uint8_t>(p - start);
    ByteSerializer::CurrentWireType = static_cast<int>(p != start ? WireType::Fixed32 : WireType::Length);
    ByteSerializer::Commit(p);
}

// The pair of a value type made of N floats, through its accessors Get (value -> floats)
// and Set (floats -> value).
template <class T, int N, void (*Get)(const T&, float*), T (*Set)(const float*)> struct FloatRecordPair {
    static void ToBSArray(const T& value) {
        float c[N];
        Get(value, c);
        WriteFloats<N>(c);
    }
    // The value as a member record under `fieldNumber` (ByteSerializerFields::ValueRecord).
    static void WriteField(int fieldNumber, const T& value) {
        float c[N];
        Get(value, c);
        WriteFloatsField<N>(fieldNumber, c);
    }
    static T FromBSArray(T value, ByteSerializer::Data data) {
        ByteReadCursor cursor(data);
        const T result = Read(cursor, value);
        cursor.Store();
        return result;
    }
    static T Read(ByteReadCursor& cursor, T value) {
        float c[N];
        Get(value, c);
        ReadFloats<N>(c, cursor);
        return Set(c);
    }
};

inline void GetVector2(const Engine::Vector2& v, float* c) { c[0] = v.x, c[1] = v.y; }
inline Engine::Vector2 SetVector2(const float* c) { return {c[0], c[1]}; }
inline void GetVector3(const Engine::Vector3& v, float* c) { c[0] = v.x, c[1] = v.y, c[2] = v.z; }
inline Engine::Vector3 SetVector3(const float* c) { return {c[0], c[1], c[2]}; }
inline void GetVector4(const Engine::Vector4& v, float* c) { c[0] = v.x, c[1] = v.y, c[2] = v.z, c[3] = v.w; }
inline Engine::Vector4 SetVector4(const float* c) { return {c[0], c[1], c[2], c[3]}; }
inline void GetQuaternion(const Engine::Quaternion& q, float* c) {
    c[0] = q.x, c[1] = q.y, c[2] = q.z, c[3] = q.w;
}
inline Engine::Quaternion SetQuaternion(const float* c) { return {c[0], c[1], c[2], c[3]}; }
// x, y (the position), width, height.
inline void GetRect(const Engine::Rect& r, float* c) {
    c[0] = r.x, c[1] = r.y, c[2] = r.width, c[3] = r.height;
}
inline Engine::Rect SetRect(const float* c) { return {c[0], c[1], c[2], c[3]}; }
inline void GetColor(const Engine::Color& k, float* c) { c[0] = k.r, c[1] = k.g, c[2] = k.b, c[3] = k.a; }
inline Engine::Color SetColor(const float* c) { return {c[0], c[1], c[2], c[3]}; }

} // namespace MathRecordPairsDetail
