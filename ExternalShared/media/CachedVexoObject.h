#pragma once

#include "ExternalShared/collections/BufferedList.h"
#include "ExternalShared/media/IVexoAsyncRequestFinished.h"
#include "ExternalShared/media/VexoBundleObject.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <typeindex>
#include <vector>

namespace Vexo {

class VexoBundle;
class VexoBundleManifestEntry;

// The one cache record of a bundle asset under its key, kept for the whole process. An
// asynchronous load starts on the first request; callers that ask while it runs are queued
// and told, in the order they asked, once the asset is there; later callers are told at once.
class CachedVexoObject : public CallbackManagement::ICallbackReceiver {
public:
    static constexpr int MID_WAIT_FOR_REQUEST = 0;

    using Caller = std::shared_ptr<IVexoAsyncRequestFinished>;
    using ReadFunction =
        std::function<std::shared_ptr<void>(const VexoBundleManifestEntry&, std::span<const std::uint8_t>)>;
    // Frees what a loaded asset holds (a picture's pixels), for assets that can be read again.
    using ReleaseFunction = void (*)(const std::shared_ptr<void>& object);

    // The bundle's read of one asset, done on a frame after the request.
    struct AsyncRequest {
        int startFrame = 0;
        ReadFunction read;
        std::type_index type{typeid(void)};
    };

    CachedVexoObject() = default;
    CachedVexoObject(const CachedVexoObject&) = delete;
    CachedVexoObject& operator=(const CachedVexoObject&) = delete;
    ~CachedVexoObject() override;

    // The loaded asset and the type it was loaded as (void while none).
    std::shared_ptr<void> Object;
    std::type_index ObjectType{typeid(void)};
    std::shared_ptr<VexoBundle> bundle;
    VexoBundleObject bundleObject;
    std::shared_ptr<AsyncRequest> asyncRequest;
    // Taken from the list pool when the first caller queues, given back once they are told.
    BufferedList<Caller>* callbacks = nullptr;
    CallbackManagement::JobCancellationToken WaitForRequestToken;
    bool isLoaded = false;
    bool isLoading = false;
    // Set for assets that may be let go: once every caller is told and none keeps the asset
    // (`IVexoAsyncRequestFinished::KeepsAsset`, or a direct load), it is released and the
    // record stays loaded without it (`released`), to be read again on the next request.
    ReleaseFunction release = nullptr;
    // Kept for good by a direct load.
    bool kept = false;
    bool released = false;
    // The callers that keep the asset, while they may still hold it.
    std::vector<Caller> keepers;

    template <class T>
    std::shared_ptr<T> As() const {
        return ObjectType == typeid(T) ? std::static_pointer_cast<T>(Object) : nullptr;
    }

    // Starts the load by the object's manifest entry: a bundle asset is read on a later frame
    // by a polling job that survives scene changes; a load this build cannot make (another load
    // type, or a picture for the native loader) answers its callers with none at once.
    void StartAsyncRequest(std::shared_ptr<VexoBundle> owner, const VexoBundleObject& obj, ReadFunction read,
                           std::type_index type);
    void WaitForRequest();
    // Marks the record loaded and tells every queued caller, in queue order; a caller that asks
    // while they are told joins the end of the same walk.
    void Notify(std::shared_ptr<void> object, std::type_index type);
    void AddCaller(Caller caller);
    bool IsNotifying() const { return notifying_; }
    // Lets go of a loaded asset that may be let go, once none of its keepers holds it; true
    // when it did.
    bool ReleaseIfUnheld();

    void OnCallback(int methodID, float time) override;

private:
    void DropUnheldKeepers();
    void Release();

    bool notifying_ = false;
};

} // namespace Vexo
