#pragma once

#include "Engine/render/ImageCodec.h"

#include <cstdint>
#include <map>

namespace Engine {

class Host;

// The desktop's stand-in for a graphics library's texture names: decoded pictures kept under
// a handle that a platform loader hands out, so an external texture can be filled from it.
// Handle 0 is never used. Main thread only.
class NativeTextures {
public:
    explicit NativeTextures(Host&) {}
    static NativeTextures& Of(Host& host);
    static NativeTextures& Current();

    std::uint64_t Add(DecodedImage image);
    const DecodedImage* Find(std::uint64_t handle) const;
    void Remove(std::uint64_t handle);
    std::size_t Count() const { return images_.size(); }

private:
    std::map<std::uint64_t, DecodedImage> images_;
    std::uint64_t next_ = 1;
};

} // namespace Engine
