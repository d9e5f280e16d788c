#pragma once

#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"
#include "ExternalShared/runtime/pools/ObjectPools.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

// A display value that eases towards a target by a fixed fraction of the remaining difference
// per second of unscaled time. `Rules` gives the value type, how the difference is shown
// (`Shown`), how two values are subtracted (`Minus`) and the difference below which the tween
// ends (`kEnd`). Pooled: take one with
// Get, give it back with Release.
template <class Self, class Rules> class ValueTween : public CallbackManagement::ICallbackReceiver {
public:
    using Value = typename Rules::Value;

    static constexpr int MID_MOVE_NEXT = 0;

    std::function<bool()> Enabled;
    std::function<void(Value displayed, Value target)> OnRepaint;
    std::function<void()> OnFinish;
    float Speed = 3.0f;
    CallbackManagement::JobCancellationToken MoveNextToken;

    static Self* Get() { return Pool().Get(); }
    // Returns the tween to its pool and clears the caller's pointer; nothing for none.
    static void Release(Self*& tween) {
        if (tween == nullptr) return;
        Pool().Release(tween);
        tween = nullptr;
    }

    Value amount() const { return m_amount; }
    void amount(Value value) {
        if (value == m_amount) {
            Repaint(value, value);
            return;
        }
        const Value displayed = Rules::Minus(m_amount, Rules::Shown(m_diff));
        m_amount = value;
        diff(Rules::Minus(value, displayed));
    }

    Value diff() const { return Rules::Shown(m_diff); }
    void diff(Value value) {
        m_diff = static_cast<float>(value);
        if (value != Value{}) {
            if (!MoveNextToken.IsRunning()) {
                MoveNextToken = CallbackManagement::CallbackManager::OnUpdate(
                    this, MID_MOVE_NEXT, true, false,
                    CallbackManagement::CallbackManager::RUNNER_TYPE_UPDATE);
            }
            return;
        }
        MoveNextToken.Cancel();
        Repaint(m_amount, m_amount);
        Finish();
    }

    bool IsRunning() const { return MoveNextToken.IsRunning(); }
    void Stop() { diff(Value{}); }
    void Clear() {
        MoveNextToken.Cancel();
        m_amount = Value{};
        m_diff = 0.0f;
        Enabled = nullptr;
        OnRepaint = nullptr;
        OnFinish = nullptr;
        Speed = 3.0f;
    }
    void FreeTokens() { MoveNextToken.Cancel(); }

    void OnCallback(int methodID, float time) override {
        if (methodID == MID_MOVE_NEXT) MoveNext(time);
    }

    void MoveNext(float time) {
        if (Enabled && !Enabled()) return;
        m_diff -= m_diff * std::clamp(Speed * time, 0.0f, 1.0f);
        if (!(std::fabs(m_diff) >= Rules::kEnd)) {
            m_diff = 0.0f;
            MoveNextToken.Cancel();
            Finish();
        }
        Repaint(Rules::Minus(m_amount, Rules::Shown(m_diff)), m_amount);
    }

protected:
    Value m_amount{};
    float m_diff = 0.0f;

private:
    // The callbacks are copied before the call: one may release the tween, which clears them.
    void Repaint(Value displayed, Value target) {
        if (auto repaint = OnRepaint) repaint(displayed, target);
    }
    void Finish() {
        if (auto finish = OnFinish) finish();
    }

    static Vexo::Helpers::ObjectPool<Self>& Pool() {
        static std::unique_ptr<Vexo::Helpers::ObjectPool<Self>> pool;
        if (!pool) {
            pool = std::make_unique<Vexo::Helpers::ObjectPool<Self>>(nullptr,
                                                                     [](Self& tween) { tween.Clear(); });
            // A fresh pool for every test: the scheduler's reset dropped the jobs anyway.
            FrameworkStatics::AddReset([] { pool.reset(); });
        }
        return *pool;
    }
};
