#pragma once

#include <string>

// JSON documents shaped like the ones public JSON benchmarks measure, made here so that nothing
// is downloaded and both readers of a comparison get the same bytes. Each is about 1 MB and the
// same on every run.
namespace JsonShapes {

// A social feed: objects of short strings, 18-digit ids, nulls, booleans, and text in several
// scripts, partly written as \u escapes.
std::string SocialFeed();
// A catalogue, pretty-printed: mostly indentation and small integers.
std::string Catalogue();
// A geographic outline: long arrays of coordinate pairs written with 15 to 17 digits.
std::string GeoOutline();

} // namespace JsonShapes
