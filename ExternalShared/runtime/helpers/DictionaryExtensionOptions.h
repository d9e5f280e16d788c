#pragma once

#include "Engine/core/OrderedDictionary.h"

#include <any>
#include <functional>
#include <string>
#include <string_view>

// The members of the dictionary helpers that work on callback tables and option bags.
namespace Vexo::Extensions::DictionaryExtension {

using CallbackTable = Engine::OrderedDictionary<std::string, std::function<void()>>;
using Options = Engine::OrderedDictionary<std::string, std::any>;

// Adds the pair when the key is absent; otherwise the entry becomes the old callback
// followed by the new one.
void AddOrCombine(CallbackTable& table, const std::string& key, std::function<void()> value);

// The option's value; else, with defaults given, the defaults' value (std::out_of_range
// when the key is missing there too); else an empty value.
std::any GetBaseObject(const Options& options, std::string_view key, const Options* defaultOptions = nullptr);

// Kept for callers that print their options in a debug build; prints nothing here.
void PrintDictionary(const Options& options);

} // namespace Vexo::Extensions::DictionaryExtension
