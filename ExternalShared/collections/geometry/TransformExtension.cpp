/*
 * Looks up and destroys the children of a transform, and shakes a transform with a coroutine. The
 * shake holds its target through a reference that reads as null once the target is gone, and
 * resolves it again after a suspension before touching it. Its outer loop draws one random jolt at
 * a time and its inner loop moves the transform towards that jolt's end, one step per frame, on
 * clocks that ignore the time scale.
 */
#include "ExternalShared/collections/geometry/TransformExtension.h"

#include "Engine/core/Math.h"
#include "Engine/core/Random.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Ref.h"

#include <utility>

namespace Vexo::Extensions {

using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Parameters by value: they live in the routine's frame across suspensions.
Engine::Routine ShakeBody(Engine::Ref<Transform> target, float time, float ampx, float ampy,
                          float ampDuration, std::function<void()> onComplete) {
    Transform* transform = target.Get();
    if (transform == nullptr) co_return;
    float totalTime = 0.0f;
    // Amplitudes are multiplied by the world scale read once here, so a scale change during the
    // shake has no effect on them.
    const Vector3 scale = transform->WorldScale();
    ampx *= scale.x;
    ampy *= scale.y;
    const Vector3 origin = transform->Position();
    const Vector2 start(origin.x, origin.y);
    // The shake works in the transform's own plane, so its depth stays.
    const float z = origin.z;

    while (totalTime < time) {
        const float stepStart = Engine::Time::RealTime();
        float progress = 0.0f;
        const float offsetX = Engine::Random::Range(-ampx, ampx);
        const float offsetY = Engine::Random::Range(-ampy, ampy);
        // The offsets are multiplied by the seconds left, so an amplitude is a distance per
        // remaining second. With time 2 and 0.5 already spent, a drawn offset of 0.2 moves the end
        // 0.3 from the start.
        const float remaining = time - totalTime;
        const Vector2 end(start.x + offsetX * remaining, start.y + offsetY * remaining);
        const float duration = Vector2::Distance(start, end) * ampDuration;
        // The total time is not tested in here, so a jolt under way when the time runs out still
        // finishes and the shake can last a little longer than `time`.
        while (progress < 1.0f) {
            totalTime += Engine::Time::UnscaledDeltaTime();
            // A jolt of no duration would divide by zero; it is simply over.
            const float c =
                duration > 0.0f
                    ? Engine::Math::ClampUnit((Engine::Time::RealTime() - stepStart) / duration)
                    : 1.0f;
            // Smoothstep stretched by 1.01, so progress reaches 1 and ends the jolt at c of about
            // 0.94. It can go up to 1.01, hence the cap on k below.
            progress = 1.01f * (3.0f * c * c - 2.0f * c * c * c);
            transform = target.Get();
            if (transform == nullptr) co_return;
            // Each step blends from the present position, not from where the jolt began, so the
            // approach is faster than the plain curve and k = 1 still lands on the end.
            const Vector3 current = transform->Position();
            const float k = Engine::Math::Min(progress, 1.0f);
            transform->SetPosition(
                Vector3(current.x + (end.x - current.x) * k, current.y + (end.y - current.y) * k, z));
            co_await Engine::NextFrame{};
        }
    }
    // The last wait may have outlived the transform, so it is resolved once more. A `time` of 0 or
    // less comes straight here and still calls onComplete.
    transform = target.Get();
    if (transform == nullptr) co_return;
    transform->SetPosition(Vector3(start.x, start.y, z));
    if (onComplete) onComplete();
}

} // namespace

// A miss writes nullptr to childTransform, so an earlier value does not survive the call.
bool TransformExtension::TryGetChild(const Transform& go, std::string_view childName,
                                     Transform*& childTransform) {
    childTransform = go.FindChild(childName);
    return childTransform != nullptr;
}

// With three children the loop visits 2, 1, 0. The test comes before the decrement takes effect,
// so a transform with no children never uses a wrapped index.
void TransformExtension::DestroyAllChildren(const Transform& transform) {
    // From the last index down, so the indices still to visit stay valid.
    for (std::size_t i = transform.ChildCount(); i-- > 0;)
        Engine::Destroy(&transform.GetChild(i)->Owner());
}

// Not a coroutine itself: it turns `trans` into a Ref at once, so the routine's frame never stores
// a plain reference that could dangle.
Engine::Routine TransformExtension::Shake(Transform& trans, float time, float ampx, float ampy,
                                          float ampDuration, std::function<void()> onComplete) {
    return ShakeBody(Engine::Ref<Transform>(trans), time, ampx, ampy, ampDuration, std::move(onComplete));
}

} // namespace Vexo::Extensions
