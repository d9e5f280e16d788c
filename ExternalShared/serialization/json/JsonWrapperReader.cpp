// The mapper's dynamic reading: a tree of wrappers from a factory.
#include "ExternalShared/serialization/json/JsonException.h"
#include "ExternalShared/serialization/json/JsonMapper.h"

#include <stdexcept>

namespace WJson {

namespace {

void NextToken(JsonReader& reader) {
    if (!reader.Read()) throw JsonException("Input doesn't evaluate to proper JSON text");
}

JsonWrapperRef Make(const WrapperFactory& factory) {
    JsonWrapperRef wrapper = factory();
    if (wrapper == nullptr) throw std::invalid_argument("The wrapper factory made no wrapper");
    return wrapper;
}

// The value of the token just read. The reader limits the nesting, so the recursion is bounded.
JsonWrapperRef ReadCurrent(const WrapperFactory& factory, JsonReader& reader) {
    switch (reader.Token()) {
    case JsonToken::None:
    case JsonToken::Null:
    case JsonToken::ArrayEnd:
    case JsonToken::ObjectEnd:
    case JsonToken::PropertyName:
        return nullptr;
    case JsonToken::String: {
        JsonWrapperRef w = Make(factory);
        w->SetString(reader.StringValue());
        return w;
    }
    case JsonToken::Int: {
        JsonWrapperRef w = Make(factory);
        w->SetInt(reader.IntValue());
        return w;
    }
    case JsonToken::Long: {
        JsonWrapperRef w = Make(factory);
        w->SetLong(reader.LongValue());
        return w;
    }
    case JsonToken::Double: {
        JsonWrapperRef w = Make(factory);
        w->SetDouble(reader.DoubleValue());
        return w;
    }
    case JsonToken::Boolean: {
        JsonWrapperRef w = Make(factory);
        w->SetBoolean(reader.BoolValue());
        return w;
    }
    case JsonToken::ArrayStart: {
        JsonWrapperRef w = Make(factory);
        w->SetJsonType(JsonType::Array);
        // The end is told by the token before an element, so a nested array's end does not
        // close this one; a JSON null element is added as none.
        for (;;) {
            NextToken(reader);
            if (reader.Token() == JsonToken::ArrayEnd) return w;
            w->AddElement(ReadCurrent(factory, reader));
        }
    }
    case JsonToken::ObjectStart: {
        JsonWrapperRef w = Make(factory);
        w->SetJsonType(JsonType::Object);
        for (;;) {
            NextToken(reader);
            if (reader.Token() == JsonToken::ObjectEnd) return w;
            const std::string name = reader.StringValue();
            NextToken(reader);
            w->SetMember(name, ReadCurrent(factory, reader));
        }
    }
    }
    return nullptr;
}

} // namespace

JsonWrapperRef JsonMapper::ToWrapper(const WrapperFactory& factory, std::string_view json) {
    JsonReader reader{std::string(json)};
    return ToWrapper(factory, reader);
}

JsonWrapperRef JsonMapper::ToWrapper(const WrapperFactory& factory, JsonReader& reader) {
    reader.Read();
    return ReadCurrent(factory, reader);
}

} // namespace WJson
