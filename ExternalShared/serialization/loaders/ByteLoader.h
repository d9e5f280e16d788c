#pragma once

#include "ExternalShared/runtime/behaviours/BasicSingleton.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/serialization/loaders/Loader.h"

// A data singleton in the binary record format: resource "Generated/<name>_bs", override
// "<name>_bs.bytes" in the documents folder. T's binary pair must be registered.
template <class T> class ByteLoader : public Loader<T> {
public:
    static constexpr const char* LoaderIdentifier = "_bs";
    static constexpr const char* LoaderExtension = ".bytes";
    static ISerializer& LoaderSerializer() { return BasicSingleton<ByteSerializer>::Instance(); }
};
