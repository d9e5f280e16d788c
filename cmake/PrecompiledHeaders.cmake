# The standard headers that most sources include, parsed once per library rather than once per
# file; the test binaries add the test framework and the most included engine headers to these.
set(QUABB_STD_PRECOMPILED_HEADERS
  <algorithm> <cmath> <cstddef> <cstdint> <functional> <limits> <map> <memory> <mutex>
  <optional> <stdexcept> <string> <string_view> <unordered_map> <utility> <vector>)
