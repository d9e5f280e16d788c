#pragma once

#include "Engine/json/JsonValue.h"

namespace Engine::Backend {

// A stored value travels back inside an answer object, one level deeper, and every reader
// stops at 512 levels: a value may nest 511.
inline constexpr int kMaxValueDepth = 511;

// True when every text and member name in `value` is well-formed UTF-8.
bool HoldsValidUtf8(const JsonValue& value);
// True when `value` nests more than `levels` arrays and objects; looks no deeper than that.
bool NestsDeeperThan(const JsonValue& value, int levels);

} // namespace Engine::Backend
