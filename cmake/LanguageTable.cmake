# The language table, made at build time from the text sources in Assets/Languages/ into the
# generated resource root as the data asset "Generated/LanguageManager_bs".
if(NOT DEFINED QUABB_GENERATED_RESOURCES)
  set(QUABB_GENERATED_RESOURCES ${CMAKE_BINARY_DIR}/generated/Resources)
endif()

file(GLOB language_tool_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/language/*.cpp)
list(REMOVE_ITEM language_tool_sources ${CMAKE_SOURCE_DIR}/tools/language/main.cpp)
add_library(LanguageTool STATIC ${language_tool_sources})
target_include_directories(LanguageTool PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(LanguageTool PUBLIC ExternalShared Engine)
quabb_target_options(LanguageTool)
add_executable(quabb_language_table tools/language/main.cpp)
target_link_libraries(quabb_language_table PRIVATE LanguageTool)
quabb_target_options(quabb_language_table)

set(QUABB_LANGUAGE_TABLE ${QUABB_GENERATED_RESOURCES}/Generated/LanguageManager_bs.bytes)
file(GLOB language_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Assets/Languages/*.txt)
add_custom_command(
  OUTPUT ${QUABB_LANGUAGE_TABLE}
  COMMAND quabb_language_table ${QUABB_LANGUAGE_TABLE} ${language_sources}
  DEPENDS quabb_language_table ${language_sources}
  COMMENT "Generating the language table"
  VERBATIM)
add_custom_target(language_table ALL DEPENDS ${QUABB_LANGUAGE_TABLE})
if(TARGET quabb_content)
  add_dependencies(quabb_content language_table)
endif()

# The tool's parser is tested on its own; the localisation tests read the generated table.
if(TARGET test_tools_language)
  target_link_libraries(test_tools_language PRIVATE LanguageTool)
endif()
if(TARGET test_externalshared_localisation)
  target_link_libraries(test_externalshared_localisation PRIVATE LanguageTool)
  target_compile_definitions(test_externalshared_localisation PRIVATE
    QUABB_LANGUAGE_RESOURCES="${QUABB_GENERATED_RESOURCES}")
  add_dependencies(test_externalshared_localisation language_table)
endif()
add_dependencies(App language_table)
