/*
 * Keeps decoded pictures in a map under increasing handles until they are removed.
 */
#include "Engine/platform/NativeTextures.h"

#include "Engine/loop/Host.h"

namespace Engine {

NativeTextures& NativeTextures::Of(Host& host) { return host.Attached<NativeTextures>(); }
NativeTextures& NativeTextures::Current() { return Of(Host::Current()); }

std::uint64_t NativeTextures::Add(DecodedImage image) {
    // Numbers are not reused after Remove, so an old handle finds nothing rather than another
    // picture.
    const std::uint64_t handle = next_++;
    images_.emplace(handle, std::move(image));
    return handle;
}

const DecodedImage* NativeTextures::Find(std::uint64_t handle) const {
    const auto found = images_.find(handle);
    // Map nodes do not move, so the pointer holds until this handle is removed.
    return found == images_.end() ? nullptr : &found->second;
}

void NativeTextures::Remove(std::uint64_t handle) { images_.erase(handle); }

} // namespace Engine
