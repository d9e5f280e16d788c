/*
 * Forwards two static interfaces to two separate StoredStrings stores, which differ in file name
 * and permission mode. Each store is a function-local static, so calls through one interface share
 * one instance. Keys in one store are not seen through the other.
 */
#include "Engine/platform/Preferences.h"

#include "Engine/platform/StoredStrings.h"

namespace Engine {

namespace {
// Built at first use, not during static initialisation, so the start-up order of other source
// files does not matter.
StoredStrings& Plain() {
    static StoredStrings store("preferences.json", 0644);
    return store;
}
StoredStrings& Secrets() {
    static StoredStrings store("secrets.json", 0600);
    return store;
}
} // namespace

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    std::optional<std::string> value = Plain().Get(key);
    // A stored empty text is returned as it is; the fallback serves only a key without a value.
    return value ? *value : std::string(fallback);
}
// Tells an absent key from one that happens to hold the fallback's text, which GetString cannot.
std::optional<std::string> Preferences::Find(std::string_view key) { return Plain().Get(key); }
bool Preferences::SetString(std::string_view key, std::string_view value) { return Plain().Set(key, value); }
bool Preferences::HasKey(std::string_view key) { return Plain().Has(key); }
bool Preferences::DeleteKey(std::string_view key) { return Plain().Delete(key); }
bool Preferences::DeleteAll() { return Plain().DeleteAll(); }
std::string Preferences::FilePath() { return Plain().FilePath(); }
void Preferences::ResetForTests() { Plain().Forget(); }

std::optional<std::string> ProtectedStore::Find(std::string_view key) { return Secrets().Get(key); }
bool ProtectedStore::Set(std::string_view key, std::string_view value) { return Secrets().Set(key, value); }
bool ProtectedStore::Delete(std::string_view key) { return Secrets().Delete(key); }
bool ProtectedStore::HasKey(std::string_view key) { return Secrets().Has(key); }
std::string ProtectedStore::FilePath() { return Secrets().FilePath(); }
void ProtectedStore::ResetForTests() { Secrets().Forget(); }

} // namespace Engine
