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
