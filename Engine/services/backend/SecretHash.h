#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::Backend {

// Random bytes from the system's cryptographic source, as lower-case hex.
std::string RandomHex(std::size_t bytes);
// SHA-256 of salt and secret, as hex: player secrets are kept only in this form.
std::string HashSecret(std::string_view salt, std::string_view secret);
// Compares without leaking where the texts first differ.
bool SameSecret(std::string_view a, std::string_view b);

} // namespace Engine::Backend
