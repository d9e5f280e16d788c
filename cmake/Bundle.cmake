# The content bundle, made at build time from the compact sources in Assets/ (never
# committed): the picture generator draws the pictures into ${QUABB_BUNDLE_CONTENT}, and the
# bundle builder packs that folder into StreamingAssets/internal_bundle beside the executable,
# where the launcher finds it. It joins the content umbrella (cmake/QuabbContent.cmake), so the
# game and the tests always find a current bundle.
add_executable(quabb_pictures tools/bin/PicturesMain.cpp)
target_link_libraries(quabb_pictures PRIVATE PictureTools)
quabb_target_options(quabb_pictures)
add_executable(quabb_bundle tools/bin/BundleMain.cpp)
target_link_libraries(quabb_bundle PRIVATE BundleTools)
quabb_target_options(quabb_bundle)
set(QUABB_BUNDLE_CONTENT ${CMAKE_BINARY_DIR}/generated/Bundle)
set(QUABB_STREAMING_DIR ${CMAKE_BINARY_DIR}/StreamingAssets)
set(QUABB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
add_custom_command(
  OUTPUT ${QUABB_BUNDLE_CONTENT}/pictures.stamp ${CMAKE_BINARY_DIR}/pictures-sheet.png
  COMMAND quabb_pictures ${CMAKE_SOURCE_DIR}/Assets/Pictures/pictures.txt ${QUABB_BUNDLE_CONTENT}
          ${CMAKE_BINARY_DIR}/pictures-sheet.png ${QUABB_FONT}
  DEPENDS quabb_pictures ${CMAKE_SOURCE_DIR}/Assets/Pictures/pictures.txt
  COMMENT "Drawing the pictures"
  VERBATIM)
file(GLOB_RECURSE bundle_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Assets/Bundle/*)
add_custom_command(
  OUTPUT ${QUABB_STREAMING_DIR}/internal_bundle
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUABB_STREAMING_DIR}
  COMMAND quabb_bundle ${CMAKE_SOURCE_DIR}/Assets/Bundle/internal_bundle.txt ${QUABB_BUNDLE_CONTENT}
          ${QUABB_STREAMING_DIR}/internal_bundle
  DEPENDS quabb_bundle ${bundle_sources} ${QUABB_BUNDLE_CONTENT}/pictures.stamp
  COMMENT "Building the content bundle"
  VERBATIM)
add_custom_target(bundle_content DEPENDS ${QUABB_STREAMING_DIR}/internal_bundle)
add_dependencies(quabb_content bundle_content)
