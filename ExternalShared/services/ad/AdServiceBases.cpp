/*
 * Bridges the receiver form of a rewarded show to the callback form, so an adapter writes only the
 * latter.
 */
#include "ExternalShared/services/ad/AdServiceBases.h"

#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"

namespace Vexo::Ad {

void RewardedAdServiceBase::ShowRewardedVideo(CallbackManagement::ICallbackReceiver* receiver, int onSuccess,
                                              int onFail, const std::string& placementID) {
    if (receiver == nullptr) return;
    // The answer may come long after this call, so the callbacks ask this reference for its target
    // on delivery.
    const CallbackManagement::ReceiverRef held(receiver);
    auto deliver = [held](int methodID) {
        if (CallbackManagement::ICallbackReceiver* target = held.Get()) target->OnCallback(methodID, 0.0f);
    };
    ShowRewardedVideo([deliver, onSuccess] { deliver(onSuccess); }, [deliver, onFail] { deliver(onFail); },
                      placementID);
}

} // namespace Vexo::Ad
