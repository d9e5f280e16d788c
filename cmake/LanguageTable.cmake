# The language table, made at build time from the text sources in Assets/Languages/ into the
# generated resource root as the data asset "Generated/LanguageManager_bs" (a content step of
# QuabbContent.cmake).
file(GLOB language_tool_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/language/*.cpp)
list(REMOVE_ITEM language_tool_sources ${CMAKE_SOURCE_DIR}/tools/language/main.cpp)
add_library(LanguageTool STATIC ${language_tool_sources})
target_include_directories(LanguageTool PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(LanguageTool PUBLIC ExternalShared Engine)
quabb_target_options(LanguageTool)
add_executable(quabb_language_table tools/language/main.cpp)
target_link_libraries(quabb_language_table PRIVATE LanguageTool)
quabb_target_options(quabb_language_table)

file(GLOB language_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Assets/Languages/*.txt)
quabb_content_step(language TOOL quabb_language_table SOURCES ${language_sources})

# The tool's parser is tested on its own; the localisation tests also read the generated table.
if(TARGET test_tools)
  target_link_libraries(test_tools PRIVATE LanguageTool)
endif()
if(TARGET test_externalshared)
  target_link_libraries(test_externalshared PRIVATE LanguageTool)
  add_dependencies(test_externalshared language_content)
endif()
