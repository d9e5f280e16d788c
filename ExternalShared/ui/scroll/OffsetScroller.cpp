/*
 * Advances a texture offset each frame and writes it to the chosen material; the offset moves on
 * even when no renderer is found.
 */
#include "ExternalShared/ui/scroll/OffsetScroller.h"

#include "Engine/loop/Time.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Material.h"
#include "Engine/render/NameHash.h"

#include <cmath>

namespace Vexo::UI {

namespace {
float Wrap(float v) {
    // Taking off a whole 1 leaves a repeating texture looking the same: 1.2 becomes 0.2 and -1.2
    // becomes -0.2.
    if (std::fabs(v) > 1.0f) v -= v > 0.0f ? 1.0f : -1.0f;
    return v;
}
} // namespace

void OffsetScroller::Advance(float seconds) {
    offset = {Wrap(offset.x + speed.x * seconds), Wrap(offset.y + speed.y * seconds)};
    // An empty reference is looked up again on each step, so a renderer added later is picked up.
    if (TextureRenderer.Get() == nullptr) TextureRenderer = Owner().GetComponent<Engine::Drawer>();
    Engine::Drawer* drawer = TextureRenderer.Get();
    if (drawer == nullptr) return;
    Engine::Material* material = UseSharedMaterial ? drawer->SharedMaterial() : drawer->OwnMaterial();
    if (material != nullptr) material->SetTextureOffset(Engine::PropertyId(textureName), offset);
}

void OffsetScroller::Update() { Advance(Engine::Time::DeltaTime()); }

} // namespace Vexo::UI
