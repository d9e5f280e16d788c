function(quabb_target_options target)
  target_compile_options(${target} PRIVATE ${QUABB_COMPILE_OPTIONS})
  # The unoptimised builds keep the full debug information of the product code but track each
  # variable's place through the optimised code with GCC's plain tracking rather than the exact
  # one, which took a sixth of each file's compile time; a debugger may show a few more
  # variables as optimised out.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-fno-var-tracking-assignments>)
  endif()
  target_link_options(${target} PRIVATE ${QUABB_LINK_OPTIONS})
  if(QUABB_DEVELOPMENT_BUILD)
    target_compile_definitions(${target} PUBLIC DEVELOPMENT_BUILD=1)
    if(QUABB_DEBUG_TOOLS)
      target_compile_definitions(${target} PUBLIC QUABB_DEBUG_TOOLS=1)
    endif()
  endif()
endfunction()

# Tests and benchmarks carry line tables only in the debug builds: a failure's backtrace and a
# step through a test still name every line, while the full debug information of their gtest
# and template-heavy bodies took a third of their compile time. The product code keeps it all.
function(quabb_line_tables_only target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-g1>)
endfunction()

# Precompiled headers in the unoptimised builds only: in optimised code GCC 12 reports false
# string-overflow warnings in the standard headers when they come precompiled.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(QUABB_PRECOMPILE ON)
else()
  set(QUABB_PRECOMPILE OFF)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeaders.cmake)

# quabb_library(<name> <folder> [deps...]): a static library of every source under <folder>.
function(quabb_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder})
    target_link_libraries(${name} PUBLIC ${ARGN})
    quabb_target_options(${name})
    if(QUABB_PRECOMPILE)
      target_precompile_headers(${name} PRIVATE ${QUABB_STD_PRECOMPILED_HEADERS})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# The unoptimised builds compile the files of a test or benchmark binary eight to a unit: the
# test framework's and the engine's templates are instantiated and emitted once per unit rather
# than once per file, a third less compile time. Names at file level (the anonymous namespace
# included) and macros are shared within a unit, so they differ between files, and a file that
# changes the build's macros compiles on its own (SKIP_UNITY_BUILD_INCLUSION). GCC takes every
# file included into a unit for a header and would report each fixture kept in an anonymous
# namespace.
function(quabb_unity_build target)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# quabb_test_suite(<folder under tests/> <libs...>): one test binary of every test source under
# the folder, its subfolders included.
function(quabb_test_suite dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${dir}")
  string(TOLOWER ${name} name)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  quabb_target_options(${name})
  quabb_line_tables_only(${name})
  # Built once with the shared test helpers, whose compile options every test binary shares.
  if(QUABB_PRECOMPILE)
    target_precompile_headers(${name} REUSE_FROM quabb_test_support)
  endif()
  quabb_unity_build(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QUABB_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
