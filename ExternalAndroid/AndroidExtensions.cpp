/*
 * Cuts the id before its last dot: "7." gives "7", ".7" the empty text.
 */
#include "ExternalAndroid/AndroidExtensions.h"

std::string AndroidExtensions::GetVersionNumberFromBuildID(std::string_view id) {
    const std::size_t last = id.rfind('.');
    return last == std::string_view::npos ? std::string() : std::string(id.substr(0, last));
}
