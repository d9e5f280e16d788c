/*
 * Builds a platform of a chosen length from its child pieces and answers where a walk along it
 * ends up. Setting the size runs ResizePlatform, which places the pieces, works out the walkable
 * ends, refreshes the active shapes, tells the listeners and starts the loop sound. Later steps
 * read what earlier ones set, so their order matters. Move relies on the stored ends, so a
 * platform has to be laid out before it is walked.
 */
#include "Scripts/platforms/Platform.h"

#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/physics/PhysicsWorld2D.h"
#include "Engine/physics/Shape2D.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "Scripts/app/Common.h"
#include "Scripts/data/PlatformData.h"

#include <vector>

namespace Quabb {

namespace {

// Scratch lists of the lay-out, reused so a resize allocates only when a platform grows.
std::vector<PlatformMiddle*>& MiddleScratch() {
    static std::vector<PlatformMiddle*> list;
    return list;
}
std::vector<Engine::Shape2D*>& ShapeScratch() {
    static std::vector<Engine::Shape2D*> list;
    return list;
}
// The scratch lists are static and shared by all platforms, so their contents hold only until the
// next query; a listener must not lay out a platform while ResizePlatform is still walking this
// list.
std::vector<IPlatformResizeListener*>& ListenerScratch() {
    static std::vector<IPlatformResizeListener*> list;
    return list;
}

void SetX(Engine::Transform& transform, float x, float y, float z) {
    transform.SetPosition(Engine::Vector3(x, y, z));
}

} // namespace

// The call is virtual, so a subclass's own lay-out work runs as well, even when the value has not
// changed.
void Platform::Size(int value) {
    _Size = value;
    ResizePlatform();
}

const char* Platform::LoopSoundOf(PlatformTypes kind) {
    switch (kind) {
    case PlatformTypes::GasField:
        return "Assets/SFX/platform_gas_loop.wav";
    case PlatformTypes::ElectricField:
        return "Assets/SFX/platform_electric_loop.wav";
    case PlatformTypes::Ventillator:
        return "Assets/SFX/platform_vent_loop.wav";
    default:
        return nullptr;
    }
}

namespace {

// Refills `kept` from the scratch list; its room stays, so a platform laid out again and
// again allocates nothing once it has held its largest size.
void KeepPieces(const std::vector<PlatformMiddle*>& found, std::vector<Engine::Ref<PlatformMiddle>>& kept) {
    kept.clear();
    for (PlatformMiddle* piece : found)
        kept.emplace_back(piece);
}

} // namespace

void Platform::LayOutPieces() {
    Engine::SceneObject& self = cachedGameObject();
    PlatformStart* start = self.GetComponentInChildren<PlatformStart>(true);
    PlatformEnd* end = self.GetComponentInChildren<PlatformEnd>(true);
    std::vector<PlatformMiddle*>& middles = MiddleScratch();
    self.GetComponentsInChildren<PlatformMiddle>(true, middles);
    startPlatform = start ? &start->Owner() : nullptr;
    endPlatform = end ? &end->Owner() : nullptr;
    KeepPieces(middles, middlePlatforms);
    activeMiddlePlatforms.clear();
    // Room for every piece it holds, so a longer lay-out than before needs no more.
    activeMiddlePlatforms.reserve(middles.size());
    // A platform lacking any of the three piece kinds moves nothing; ResizePlatform still gives it
    // walkable ends from the size.
    if (start == nullptr || end == nullptr || middles.empty()) return;

    const int size = _Size < 0 ? 0 : _Size;
    const int count = static_cast<int>(middles.size());
    for (int i = 0; i < count && i < size; ++i)
        middles[static_cast<std::size_t>(i)]->Owner().SetActive(true);
    CloneMiddles(middles, size);
    for (int i = count - 1; i >= size; --i)
        middles[static_cast<std::size_t>(i)]->Owner().SetActive(false);

    // Only active pieces are placed, so the list is read again after the switching and cloning
    // above.
    self.GetComponentsInChildren<PlatformMiddle>(false, middles);
    KeepPieces(middles, activeMiddlePlatforms);
    // The full list kept earlier predates the clones. It is taken again here, and the last query
    // puts the active pieces back into the scratch list for the placing below.
    if (count < size) {
        self.GetComponentsInChildren<PlatformMiddle>(true, middles);
        KeepPieces(middles, middlePlatforms);
        self.GetComponentsInChildren<PlatformMiddle>(false, middles);
    }
    const float s = start->GetTransform().Position().x;
    if (middles.empty()) {
        // No middle piece: the end piece follows the start piece at one unit.
        const Engine::Vector3 at = start->GetTransform().Position();
        SetX(end->GetTransform(), s + 1.0f, at.y, at.z);
        return;
    }
    // The gap between the start piece and the first middle comes from where they stand now. The
    // loop puts the first middle back at the same gap, so repeated lay-outs do not drift.
    const float d = middles.front()->GetTransform().Position().x - s;
    for (std::size_t i = 0; i < middles.size(); ++i) {
        Engine::Transform& piece = middles[i]->GetTransform();
        const Engine::Vector3 at = piece.Position();
        SetX(piece, s + d + static_cast<float>(i), at.y, at.z);
    }
    const Engine::Vector3 last = middles.back()->GetTransform().Position();
    // The end piece follows the last middle at that same gap and takes its height. With s = 0, d =
    // 1.5 and three middles, they stand at 1.5, 2.5 and 3.5 and the end piece at 5.
    SetX(end->GetTransform(), last.x + d, last.y, last.z);
}

// The clones become children of the platform but are not added to the list passed in, so callers
// must query again when this answers true.
bool Platform::CloneMiddles(std::vector<PlatformMiddle*>& middles, int size) {
    const int count = static_cast<int>(middles.size());
    if (count == 0 || count >= size) return false;
    const Engine::SceneObject& first = middles.front()->Owner();
    for (int i = count; i < size; ++i)
        Engine::Instantiate(first, &cachedTransform(), false);
    return true;
}

void Platform::ReservePieces(int size) {
    std::vector<PlatformMiddle*>& middles = MiddleScratch();
    cachedGameObject().GetComponentsInChildren<PlatformMiddle>(true, middles);
    const std::size_t count = middles.size();
    if (!CloneMiddles(middles, size)) return;
    // The new pieces wait inactive until a lay-out needs them.
    cachedGameObject().GetComponentsInChildren<PlatformMiddle>(true, middles);
    // Relies on the query listing clones after the older pieces: with 3 pieces and a size of 5,
    // indices 3 and 4 are switched off.
    for (std::size_t i = count; i < middles.size(); ++i)
        middles[i]->Owner().SetActive(false);
}

void Platform::ResizePlatform() {
    const Engine::Vector3 origin = cachedTransform().Position();
    StartOfPlatform = origin + StartOfPlatformOffset;
    LayOutPieces();
    // The ends come from the origin and the size, not from the pieces. With the origin at x = 20,
    // size 3 and no offsets, the platform runs from 20 to 25.
    EndOfPlatform = origin + Engine::Vector3(PlainLength(_Size), 0.0f, 0.0f) + EndOfPlatformOffset;

    // The ground follows the pieces at once, so the walk finds it before the next physics step.
    std::vector<Engine::Shape2D*>& shapes = ShapeScratch();
    cachedGameObject().GetComponentsInChildren<Engine::Shape2D>(false, shapes);
    for (Engine::Shape2D* shape : shapes)
        shape->Refresh();

    // Listeners are told once the pieces and both ends are final, so they may read them; the
    // collision mask and the loop sound come after.
    std::vector<IPlatformResizeListener*>& listeners = ListenerScratch();
    cachedGameObject().GetComponentsInChildren<IPlatformResizeListener>(false, listeners);
    for (IPlatformResizeListener* listener : listeners)
        listener->OnPlatformResized();

    CollisionMask = Loader<PlatformData>::Instance()->MaskOf(PlatformType);
    StartLoopSound();
}

void Platform::StartLoopSound() {
    // A platform laid out again keeps one loop, not one per lay-out.
    StopLoopSound();
    const char* sound = LoopSoundOf(PlatformType);
    if (sound == nullptr) return;
    Engine::Vector3 middle = (StartOfPlatform + EndOfPlatform) * 0.5f;
    middle.z = 2.0f;
    loopSound_ = AudioManager::PlaySound(sound, middle);
    if (AudioSourceComp* source = loopSound_.Get()) source->setPanLevel(1.0f);
}

void Platform::StopLoopSound() {
    AudioSourceCompExtension::Stop(loopSound_);
    loopSound_ = AudioPlayHandle();
}

// The loop is started only by a lay-out, so enabling the platform again does not by itself bring
// it back.
void Platform::OnDisable() {
    BaseBehaviour::OnDisable();
    StopLoopSound();
}

Engine::Vector3 Platform::Move(float& remainder) {
    const float length = EndOfPlatform.x - StartOfPlatform.x;
    // On a platform from x = 10 to 15, a remainder of 7 returns the end with 2 left for the next
    // platform. For a remainder of zero or more, this branch also keeps a zero length out of the
    // division below.
    if (remainder >= length) {
        remainder -= length;
        return EndOfPlatform;
    }
    const float t = remainder / length;
    remainder = 0.0f;
    Engine::Vector3 p = Engine::Vector3::Lerp(StartOfPlatform, EndOfPlatform, t);
    // The straight line between the ends gives only a first height. A ray from 10 units above
    // finds the real ground; if it hits nothing, the height on the line stays.
    const Engine::RayHit2D hit =
        Engine::PhysicsWorld2D::Raycast(Engine::Vector2(p.x, p.y + 10.0f), Engine::Vector2(0.0f, -1.0f),
                                        Engine::PhysicsWorld2D::kMaxRayDistance, Layers::PLATFORM_LAYERMASK);
    if (hit) p.y = hit.point.y;
    return p;
}

} // namespace Quabb
