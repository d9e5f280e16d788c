#include "ExternalShared/media/CachedVexoObject.h"

#include "Engine/core/Log.h"
#include "ExternalShared/media/VexoBundle.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/runtime/pools/ListPools.h"

namespace Vexo {

using CallbackManagement::CallbackManager;

CachedVexoObject::~CachedVexoObject() {
    WaitForRequestToken.Cancel();
    if (callbacks) Vexo::Helpers::BufferedListPool<Caller>::Release(callbacks);
}

void CachedVexoObject::AddCaller(Caller caller) {
    if (caller && caller->KeepsAsset()) {
        DropUnheldKeepers();
        keepers.push_back(caller);
    }
    if (!callbacks) callbacks = Vexo::Helpers::BufferedListPool<Caller>::Get();
    callbacks->Add(std::move(caller));
}

void CachedVexoObject::StartAsyncRequest(std::shared_ptr<VexoBundle> owner, const VexoBundleObject& obj,
                                         ReadFunction read, std::type_index type) {
    isLoaded = false;
    isLoading = true;
    bundle = std::move(owner);
    bundleObject = obj;
    const std::shared_ptr<VexoBundleManifestEntry> entry = bundle ? bundle->GetManifestEntry(obj) : nullptr;
    if (entry && entry->LoadType == VexoBundleLoadType::Assetbundle) {
        asyncRequest = std::make_shared<AsyncRequest>(
            AsyncRequest{CallbackManager::CurrentFrame(), std::move(read), type});
        // Persistent: a scene change must not strand this load's callers, nor later callers
        // of the same asset.
        WaitForRequestToken = CallbackManager::OnUpdatePersistent(this, MID_WAIT_FOR_REQUEST, true);
        return;
    }
    // Pictures for the native loader, and the other load types, have no loader in this build.
    Engine::Log::Warning("Bundle asset " + obj.Key() +
                         " has no asynchronous load of its kind; answered as missing");
    Notify(nullptr, typeid(void));
}

void CachedVexoObject::WaitForRequest() {
    const std::shared_ptr<AsyncRequest> request = asyncRequest;
    if (!request) {
        WaitForRequestToken.Cancel();
        return;
    }
    // The read is done on a frame after the request, so no caller is told inside its request.
    if (CallbackManager::CurrentFrame() <= request->startFrame) return;
    WaitForRequestToken.Cancel();
    asyncRequest.reset();
    std::shared_ptr<void> object;
    if (bundle) {
        const std::shared_ptr<VexoBundleManifestEntry> entry = bundleObject.Manifest();
        const auto bytes = entry ? bundle->AssetBytes(bundleObject) : std::nullopt;
        if (entry && bytes && request->read) object = request->read(*entry, *bytes);
    }
    if (object) {
        Object = object;
        ObjectType = request->type;
    }
    Notify(object, object ? request->type : std::type_index(typeid(void)));
}

void CachedVexoObject::Notify(std::shared_ptr<void> object, std::type_index type) {
    isLoaded = true;
    isLoading = false;
    if (notifying_) return; // the running walk reaches the callers added meanwhile
    notifying_ = true;
    const VexoAsset asset{std::move(object), type};
    // Length is read again each round: a caller told here may queue another request.
    for (int i = 0; callbacks && i < callbacks->Length; ++i) {
        const Caller caller = callbacks->Buffer[i];
        if (caller) caller->OnVexoAsyncRequestFinished(asset);
    }
    BufferedList<Caller>* done = callbacks;
    callbacks = nullptr;
    notifying_ = false;
    Vexo::Helpers::BufferedListPool<Caller>::Release(done);
    if (!kept && keepers.empty() && release && Object) Release();
}

void CachedVexoObject::DropUnheldKeepers() {
    std::erase_if(keepers, [](const Caller& keeper) { return !keeper || !keeper->HoldsAsset(); });
}

bool CachedVexoObject::ReleaseIfUnheld() {
    if (kept || !release || !Object || isLoading || notifying_) return false;
    DropUnheldKeepers();
    if (!keepers.empty()) return false;
    Release();
    return true;
}

void CachedVexoObject::Release() {
    release(Object);
    Object.reset();
    released = true;
}

void CachedVexoObject::OnCallback(int, float) { WaitForRequest(); }

} // namespace Vexo
