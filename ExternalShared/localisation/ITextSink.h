#pragma once

#include <string>
#include <string_view>

// A component that shows one text: the interface text and the 3D text mesh implement it, so
// localised texts reach them without knowing how they are drawn.
class ITextSink {
public:
    virtual ~ITextSink() = default;
    virtual void SetText(std::string_view text) = 0;
    virtual const std::string& GetText() const = 0;
};
