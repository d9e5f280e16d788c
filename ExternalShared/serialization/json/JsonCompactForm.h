/*
 * Turns engine vectors, quaternions, rectangles and colours into one small table of names and
 * floats, then prints that table as a JSON object. A CompactOf overload picks the names and copies
 * the components; AppendCompact knows nothing of the engine type and leaves number formatting to
 * its caller.
 */
#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/Quaternion.h"
#include "Engine/core/Rect.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/core/Vector4.h"

#include <string>

namespace WJson {

// The members of the compact object form of an engine value, in their written order.
struct CompactForm {
    // Points at a static array inside the CompactOf overload, so a form can be copied or returned
    // freely.
    const char* const* names;
    float values[4];
    // How many leading entries count; for a Vector2 it is 2 and the last two values are zero.
    int count;
};

inline CompactForm CompactOf(const Engine::Vector2& v) {
    static const char* const names[] = {"x", "y"};
    return {names, {v.x, v.y}, 2};
}

inline CompactForm CompactOf(const Engine::Vector3& v) {
    static const char* const names[] = {"x", "y", "z"};
    return {names, {v.x, v.y, v.z}, 3};
}

inline CompactForm CompactOf(const Engine::Vector4& v) {
    static const char* const names[] = {"x", "y", "z", "w"};
    return {names, {v.x, v.y, v.z, v.w}, 4};
}

inline CompactForm CompactOf(const Engine::Quaternion& q) {
    static const char* const names[] = {"x", "y", "z", "w"};
    return {names, {q.x, q.y, q.z, q.w}, 4};
}

inline CompactForm CompactOf(const Engine::Rect& r) {
    static const char* const names[] = {"x", "y", "width", "height"};
    return {names, {r.x, r.y, r.width, r.height}, 4};
}

inline CompactForm CompactOf(const Engine::Color& c) {
    static const char* const names[] = {"r", "g", "b", "a"};
    return {names, {c.r, c.g, c.b, c.a}, 4};
}

// Appends the form with no whitespace: {"x":1,"y":2}; `number` writes each component.
template <class Number> void AppendCompact(std::string& out, const CompactForm& form, Number&& number) {
    out += '{';
    for (int i = 0; i < form.count; ++i) {
        if (i > 0) out += ',';
        out += '"';
        out += form.names[i];
        out += "\":";
        // The callback gets the output string itself and must append to it.
        number(out, form.values[i]);
    }
    out += '}';
}

} // namespace WJson
