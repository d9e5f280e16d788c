# Content made at build time: each generator is a tool that reads compact sources under
# Assets/ and writes into the generated resource root, which the engine searches after
# Assets/Resources. Every generator joins the umbrella target `quabb_content`, which the
# launcher library depends on, so the game and the tests always find current content.
set(QUABB_GENERATED_RESOURCES ${CMAKE_BINARY_DIR}/generated/Resources)
add_custom_target(quabb_content ALL)

# quabb_content_step(<name> TOOL <target> SOURCES <files...>): runs
# `<tool> <assets folder> <generated resource root>` whenever the tool or a source changes.
function(quabb_content_step name)
  cmake_parse_arguments(STEP "" "TOOL" "SOURCES" ${ARGN})
  set(stamp ${CMAKE_BINARY_DIR}/generated/${name}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${STEP_TOOL} ${CMAKE_SOURCE_DIR}/Assets ${QUABB_GENERATED_RESOURCES}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${STEP_TOOL} ${STEP_SOURCES}
    COMMENT "Generating ${name} content"
    VERBATIM)
  add_custom_target(${name}_content DEPENDS ${stamp})
  add_dependencies(quabb_content ${name}_content)
endfunction()
