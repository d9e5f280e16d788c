# The game's sounds, synthesised at build time from Assets/Sounds/sounds.txt into the generated
# resource root (see QuabbContent.cmake); never committed.
add_executable(quabb_soundgen tools/soundgen/SoundGen.cpp)
quabb_target_options(quabb_soundgen)
# Ogg Vorbis encoding for the music loops.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(quabb_soundgen PRIVATE PkgConfig::VORBISENC)

set(sound_stamp ${CMAKE_BINARY_DIR}/generated/sounds.stamp)
add_custom_command(
  OUTPUT ${sound_stamp}
  COMMAND quabb_soundgen ${CMAKE_SOURCE_DIR}/Assets/Sounds/sounds.txt ${QUABB_GENERATED_RESOURCES}/Sounds ${sound_stamp}
  DEPENDS quabb_soundgen ${CMAKE_SOURCE_DIR}/Assets/Sounds/sounds.txt
  COMMENT "Synthesising the game's sounds"
  VERBATIM)
add_custom_target(sounds_content DEPENDS ${sound_stamp})
add_dependencies(quabb_content sounds_content)
