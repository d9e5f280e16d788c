/*
 * Turns picture paths or encoded bytes into engine textures through a replaceable platform
 * factory. A request gets a numbered record in a map, the factory receives that number, and the
 * answer comes back under it through a completion call, which fills the record and notifies the
 * caller. Records stay in the map after the answer, until cleanup gives up the native handle, the
 * texture and the entry. The map, counter and factory share one state object held by the framework
 * statics.
 */
#include "ExternalShared/media/fasttexture/FastTexture2DManager.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/platform/NativeTextures.h"
#include "Engine/render/Texture.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <charconv>

namespace Vexo {

namespace {

struct State {
    std::map<int, std::shared_ptr<FastTexture2D>> instances;
    int counter = 0;
    std::shared_ptr<IFastTexture2DFactory> factory;
};

State& Held() { return FrameworkStatics::StateOf<FastTexture2DManager, State>(); }

// One decimal field of an answer, up to the next ";" or the end.
template <class T> bool ReadField(std::string_view& text, T& out, bool last) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, out);
    // from_chars accepts no leading space or plus sign and reports a value outside the type's
    // range as an error, so such fields are refused.
    if (error != std::errc{} || stop == begin) return false;
    // The last field must reach the end of the text: "7;12;64;32;" fails on its trailing
    // separator.
    if (last) return stop == end;
    if (stop == end || *stop != ';') return false;
    // Drops the digits and the separator, so "7;12;64;32" becomes "12;64;32" for the next call.
    text.remove_prefix(static_cast<std::size_t>(stop - begin) + 1);
    return true;
}

} // namespace

std::string FastTexture2D::ToString() const {
    return Path + ", " + std::to_string(UUID) + ", " + std::to_string(GLTextureID);
}

std::map<int, std::shared_ptr<FastTexture2D>>& FastTexture2DManager::Instances() { return Held().instances; }
int FastTexture2DManager::TextureCounter() { return Held().counter; }
const std::shared_ptr<IFastTexture2DFactory>& FastTexture2DManager::Factory() { return Held().factory; }
void FastTexture2DManager::SetFactory(std::shared_ptr<IFastTexture2DFactory> factory) {
    Held().factory = std::move(factory);
}

std::shared_ptr<FastTexture2D> FastTexture2DManager::GetEntry() {
    State& state = Held();
    auto entry = std::make_shared<FastTexture2D>();
    entry->UUID = state.counter;
    state.instances[entry->UUID] = entry;
    // After 2147483646 comes 2147483647 % 2147483647 = 0, so the addition stays within int.
    state.counter = (state.counter + 1) % CounterLimit;
    return entry;
}

std::shared_ptr<FastTexture2D> FastTexture2DManager::CreateFastTexture2D(const std::string& path,
                                                                         IFastTexture2DCallback* caller) {
    std::shared_ptr<FastTexture2D> entry = GetEntry();
    entry->Path = path;
    // Set before the request goes out: without a factory the failure answer reaches the caller
    // inside this very call, before the record is returned.
    entry->Caller = caller;
    if (const std::shared_ptr<IFastTexture2DFactory>& factory = Factory()) {
        factory->CreateFastTexture2D(path, entry->UUID);
    } else {
        Engine::Log::Error("The fast texture loader has no platform: " + path + " is not loaded");
        LoadFailedCallback(entry->UUID);
    }
    return entry;
}

std::shared_ptr<FastTexture2D> FastTexture2DManager::CreateFastTexture2D(std::vector<std::uint8_t> bytes,
                                                                         IFastTexture2DCallback* caller) {
    std::shared_ptr<FastTexture2D> entry = GetEntry();
    // The bytes move into the record and the factory is given a reference to them there, so they
    // live as long as the record keeps them.
    entry->Bytes = std::move(bytes);
    entry->Caller = caller;
    if (const std::shared_ptr<IFastTexture2DFactory>& factory = Factory()) {
        factory->CreateFastTexture2D(entry->Bytes, entry->UUID);
    } else {
        Engine::Log::Error("The fast texture loader has no platform: a picture from bytes is not loaded");
        LoadFailedCallback(entry->UUID);
    }
    return entry;
}

Engine::Texture* FastTexture2DManager::CreateFastTexture2DSync(std::span<const std::uint8_t> bytes, int width,
                                                               int height) {
    Engine::DecodedTexels image;
    std::string error;
    if (!Engine::DecodeTexels(bytes, image, error)) {
        Engine::Log::Error("A picture could not be decoded: " + error);
        return nullptr;
    }
    Engine::Texture* texture = Engine::Texture::Create(width, height, "FastTexture");
    texture->TakeTexels(std::move(image));
    return texture;
}

void FastTexture2DManager::Finish(FastTexture2D& entry) {
    // Marked before the callback runs, so a further answer given from inside the callback is
    // ignored.
    entry.Answered = true;
    if (entry.Caller != nullptr) entry.Caller->OnFastTexture2DFinished(entry);
}

// The handle and size must be in the record before this call, because the texture is created from
// them. The lookup and the Answered test are made here as well as in CompleteWithTexture, so a
// late or repeated answer does not create a texture.
void FastTexture2DManager::GLTextureCreateFinishedCallback(int uuid) {
    const auto found = Instances().find(uuid);
    if (found == Instances().end() || found->second->Answered) return;
    const std::shared_ptr<FastTexture2D> entry = found->second;
    Engine::Texture* texture =
        Engine::Texture::CreateExternal(entry->Width, entry->Height, entry->GLTextureID);
    if (const Engine::DecodedImage* image = Engine::NativeTextures::Current().Find(entry->GLTextureID)) {
        texture->FillFromTopDown(image->rgba.data(), image->width, image->height);
    }
    CompleteWithTexture(uuid, texture);
}

void FastTexture2DManager::CompleteWithTexture(int uuid, Engine::Texture* texture) {
    const auto found = Instances().find(uuid);
    // A null texture leaves the request open and the caller untold; a failure has to go through
    // LoadFailedCallback.
    if (found == Instances().end() || found->second->Answered || texture == nullptr) return;
    // Holds its own share of the record, since the callback may clean it up and erase it from the
    // map while Finish still uses it.
    const std::shared_ptr<FastTexture2D> entry = found->second;
    entry->Width = texture->Width();
    entry->Height = texture->Height();
    entry->NativeTexture = texture;
    entry->IsLoaded = true;
    Finish(*entry);
}

void FastTexture2DManager::LoadFailedCallback(int uuid) {
    const auto found = Instances().find(uuid);
    if (found == Instances().end() || found->second->Answered) return;
    const std::shared_ptr<FastTexture2D> entry = found->second;
    entry->IsLoaded = false;
    Finish(*entry);
}

void FastTexture2DManager::CleanupFastTexture(FastTexture2D& entry) {
    entry.IsLoaded = false;
    if (entry.GLTextureID != 0) {
        // The factory sees the record while it still carries the handle, so the handle is zeroed
        // afterwards.
        if (const std::shared_ptr<IFastTexture2DFactory>& factory = Factory())
            factory->CleanupFastTexture(entry);
        entry.GLTextureID = 0;
    }
    if (Engine::Texture* texture = entry.NativeTexture.Get()) Engine::Destroy(texture);
    entry.NativeTexture = nullptr;
    // Erasing comes last: the map may hold the last share of the record, and the reference passed
    // in would then dangle.
    Instances().erase(entry.UUID);
}

std::optional<FastTexture2DManager::AttachAnswer>
FastTexture2DManager::ParseAttachAnswer(std::string_view text) {
    AttachAnswer answer;
    if (!ReadField(text, answer.uuid, false) || !ReadField(text, answer.handle, false) ||
        !ReadField(text, answer.width, false) || !ReadField(text, answer.height, true))
        return std::nullopt;
    // "7;12;64;32" passes with a size of 64 by 32, while "7;12;0;32" is refused for its width. A
    // side of 16384 is still accepted.
    if (answer.width < 1 || answer.height < 1 || answer.width > 16384 || answer.height > 16384)
        return std::nullopt;
    return answer;
}

#ifdef DEVELOPMENT_BUILD
void FastTexture2DManager::SetCounterForTests(int next) { Held().counter = next; }
#endif

} // namespace Vexo
