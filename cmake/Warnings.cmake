# Same results on every machine: no contraction into fused multiply-add, no fast-math.
set(QUABB_COMPILE_OPTIONS -Wall -Wextra -Werror -ffp-contract=off -fno-fast-math)
set(QUABB_LINK_OPTIONS)
if(QUABB_SANITIZE)
  # The instrumentation makes GCC's maybe-uninitialized analysis report false positives
  # inside the standard library (std::regex, std::function); the plain build keeps the check.
  list(APPEND QUABB_COMPILE_OPTIONS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
       -Wno-maybe-uninitialized)
  list(APPEND QUABB_LINK_OPTIONS -fsanitize=address,undefined)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 at -O2 and above reports overlapping copies inside the standard library's
  # operator+(const char*, std::string&&), a false positive that any text joined to a
  # temporary string trips; every other warning stays an error.
  list(APPEND QUABB_COMPILE_OPTIONS -Wno-restrict)
endif()
