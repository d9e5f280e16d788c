#include "Engine/services/backend/ValueChecks.h"

#include "Engine/core/Utf.h"

namespace Engine::Backend {

namespace {

// Both walks stop below the depth limit, so a value built too deep in code cannot exhaust the
// stack here; `HoldsValidUtf8` is only asked of values that passed the depth check.
bool Valid(const JsonValue& value, int depth) {
    if (depth > kMaxValueDepth + 1) return true;
    if (value.IsString()) return Utf::IsValidUtf8(value.AsString());
    if (value.IsArray()) {
        for (const JsonValue& item : value.AsArray())
            if (!Valid(item, depth + 1)) return false;
    } else if (value.IsObject()) {
        for (const auto& [name, member] : value.AsObject())
            if (!Utf::IsValidUtf8(name) || !Valid(member, depth + 1)) return false;
    }
    return true;
}

} // namespace

bool HoldsValidUtf8(const JsonValue& value) { return Valid(value, 0); }

bool NestsDeeperThan(const JsonValue& value, int levels) {
    if (!value.IsArray() && !value.IsObject()) return false;
    if (levels <= 0) return true;
    if (value.IsArray()) {
        for (const JsonValue& item : value.AsArray())
            if (NestsDeeperThan(item, levels - 1)) return true;
    } else {
        for (const auto& member : value.AsObject())
            if (NestsDeeperThan(member.second, levels - 1)) return true;
    }
    return false;
}

} // namespace Engine::Backend
