#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/CloneMap.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/CallbackMarkers.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"

#include <array>
#include <cstdint>
#include <span>

namespace CallbackManagement {

// One callback method of a receiver: a member taking the tick's time or nothing, and the
// token field it is scheduled through (none for a method used only as an end call).
template <class Self>
class CallbackMethod {
public:
    using Timed = void (Self::*)(float);
    using Plain = void (Self::*)();
    using Token = JobCancellationToken Self::*;

    constexpr CallbackMethod(Timed method, Token token = nullptr) : timed_(method), token_(token) {}
    constexpr CallbackMethod(Plain method, Token token = nullptr) : plain_(method), token_(token) {}

    void Invoke(Self& self, float time) const {
        if (timed_) {
            (self.*timed_)(time);
        } else {
            (self.*plain_)();
        }
    }
    Token TokenField() const { return token_; }

private:
    Timed timed_ = nullptr;
    Plain plain_ = nullptr;
    Token token_ = nullptr;
};

// The members a scheduling component carries, written once. `Self` lists its callback
// methods in `static std::span<const CallbackMethod<Self>> CallbackMethods()`, in the order of
// its `MID_` constants (numbered from 0), and may declare `DisableMethodOrder`,
// `DestroyMethodOrder` (arrays of the CBClassAttribute values) and `GenerateOnDisableMethod`,
// the choices its class marker would make.
//
// Once the component is destroyed `callbackDisabled` is set and OnCallback only cancels the
// tokens. A clone starts with no tokens of its own.
template <class Self, class Base>
class CallbackBehaviour : public Base, public ICallbackReceiver {
public:
    void OnCallback(int methodID, float time) override {
        if (callbackDisabled) {
            FreeTokens();
            return;
        }
        const std::span<const CallbackMethod<Self>> methods = Self::CallbackMethods();
        if (methodID < 0 || static_cast<std::size_t>(methodID) >= methods.size()) return;
        methods[static_cast<std::size_t>(methodID)].Invoke(self(), time);
    }

    // Cancels every token of the class.
    virtual void FreeTokens() {
        for (const CallbackMethod<Self>& method : Self::CallbackMethods()) {
            if (method.TokenField() != nullptr) (self().*method.TokenField()).Cancel();
        }
    }

protected:
    CallbackBehaviour() = default;
    CallbackBehaviour(const CallbackBehaviour&) = default;

    virtual void OnDisablePartial() {}
    virtual void OnDestroyPartial() {}
    virtual void OnDestroyEvent() {}

    void OnDisable() override {
        if constexpr (requires { Self::GenerateOnDisableMethod; }) {
            if constexpr (!Self::GenerateOnDisableMethod) {
                Base::OnDisable();
                return;
            }
        }
        for (const uint8_t step : DisableOrder()) {
            if (step == CBClassAttribute::DISABLE_BASE) Base::OnDisable();
            if (step == CBClassAttribute::DISABLE_CURRENT) FreeTokens();
            if (step == CBClassAttribute::DISABLE_PARTIAL) OnDisablePartial();
        }
    }

    void OnDestroy() override {
        callbackDisabled = true;
        for (const uint8_t step : DestroyOrder()) {
            if (step == CBClassAttribute::DESTROY_PARTIAL) OnDestroyPartial();
            if (step == CBClassAttribute::DESTROY_EVENT) OnDestroyEvent();
            if (step == CBClassAttribute::DESTROY_BASE) Base::OnDestroy();
        }
    }

    void RemapReferences(const Engine::CloneMap& map) override {
        Base::RemapReferences(map);
        for (const CallbackMethod<Self>& method : Self::CallbackMethods()) {
            if (method.TokenField() != nullptr) self().*method.TokenField() = JobCancellationToken();
        }
    }

    Engine::FreshOnCopy<bool> callbackDisabled;

private:
    Self& self() { return static_cast<Self&>(*this); }

    static constexpr auto DisableOrder() {
        if constexpr (requires { Self::DisableMethodOrder; }) {
            return std::span<const uint8_t>(Self::DisableMethodOrder);
        } else {
            return std::span<const uint8_t>(CBClassAttribute::DefaultDisableMethodOrder);
        }
    }
    static constexpr auto DestroyOrder() {
        if constexpr (requires { Self::DestroyMethodOrder; }) {
            return std::span<const uint8_t>(Self::DestroyMethodOrder);
        } else {
            return std::span<const uint8_t>(CBClassAttribute::DefaultDestroyMethodOrder);
        }
    }
};

} // namespace CallbackManagement
