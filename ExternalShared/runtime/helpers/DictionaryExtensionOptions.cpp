/*
 * Chains callbacks that share a key in a table, and looks up options with an optional set of
 * defaults to fall back on.
 */
#include "ExternalShared/runtime/helpers/DictionaryExtensionOptions.h"

#include <stdexcept>
#include <utility>

namespace Vexo::Extensions::DictionaryExtension {

void AddOrCombine(CallbackTable& table, const std::string& key, std::function<void()> value) {
    std::function<void()>* present = table.Find(key);
    if (present == nullptr) {
        table.Add(key, std::move(value));
        return;
    }
    *present = [first = std::move(*present), second = std::move(value)] {
        // An empty std::function throws when called, so each half is tested. A third callback
        // wraps this pair, which keeps the order in which they were added.
        if (first) first();
        if (second) second();
    };
}

std::any GetBaseObject(const Options& options, std::string_view key, const Options* defaultOptions) {
    // A key that is present wins even when its value is empty.
    if (const std::any* value = options.Find(key)) return *value;
    if (defaultOptions == nullptr) return {};
    if (const std::any* fallback = defaultOptions->Find(key)) return *fallback;
    std::string message = "The key '";
    message += key;
    message += "' is not in the dictionary.";
    throw std::out_of_range(message);
}

void PrintDictionary(const Options& options) { (void)options; }

} // namespace Vexo::Extensions::DictionaryExtension
