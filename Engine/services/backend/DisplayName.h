#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::Backend {

// Another player's display name as plain text fit for a ranking row: at most
// kMaxDisplayNameLength characters, no control characters or broken UTF-8, and the two
// brackets a text markup would start with shown as look-alike angle quotes.
inline constexpr std::size_t kMaxDisplayNameLength = 24;
std::string PlainDisplayName(std::string_view name);

} // namespace Engine::Backend
