#pragma once

#include "ExternalShared/serialization/json/IJsonWrapper.h"
#include "ExternalShared/serialization/json/JsonImporters.h"

#include <functional>

namespace WJson {

class JsonWriter;

// Makes the dynamic values of a tree that JsonMapper::ToWrapper reads.
using WrapperFactory = std::function<JsonWrapperRef()>;

// A conversion from a JSON value of C++ type TJson to a TValue (the typed form of ImporterFunc,
// as JsonMapper::RegisterImporter takes it).
template <class TJson, class TValue> using TypedImporterFunc = std::function<TValue(const TJson&)>;

// Writers of one value into a JsonWriter. The mapper has one fixed written form for every
// kind of value, so it keeps no table of these and calls none.
using ExporterFunc = std::function<void(const void* obj, JsonWriter& writer)>;
template <class T> using TypedExporterFunc = std::function<void(const T& obj, JsonWriter& writer)>;

} // namespace WJson
