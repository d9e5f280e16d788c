/*
 * Blends animation clips into one pose and calls the methods their events name. A caller clears
 * the mixer with Begin, calls Add for every playing clip, then calls Apply, which looks up each
 * driven object by path and sets the mean. Entries point at path strings inside the clips, so
 * those clips must stay in place until Apply is done. FireEvents is static and shares none of this
 * state.
 */
#include "Engine/render/PoseMixer.h"

#include "Engine/objects/ObjectTable.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Drawer.h"
#include "Engine/render/SpriteDrawer.h"

#include <cmath>

namespace Engine {

void PoseMixer::Add(const ClipInfo& clip, float time, float weight) {
    // Written this way round so NaN is refused along with zero and negatives; every entry's weight
    // is then above zero when Apply divides by it.
    if (!(weight > 0.0f)) return;
    for (const ClipCurve& curve : clip.curves) {
        const float value = curve.curve.Evaluate(time) * weight;
        Entry* found = nullptr;
        for (Entry& entry : entries_) {
            // Paths are compared by text, not address, since two clips driving the same property
            // each hold their own string.
            if (entry.property == curve.property && entry.materialProperty == curve.materialProperty &&
                *entry.path == curve.path) {
                found = &entry;
                break;
            }
        }
        if (found != nullptr) {
            found->sum += value;
            found->weight += weight;
        } else {
            entries_.push_back({&curve.path, curve.property, curve.materialProperty, value, weight});
        }
    }
}

SceneObject* PoseMixer::Find(SceneObject& root, const std::string& path) {
    Transform* at = &root.GetTransform();
    std::size_t start = 0;
    while (at != nullptr && start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        at = at->FindChild(std::string_view(path).substr(start, end - start));
        // For "Arm/Hand", start goes 0, 4, 9; being past the size of 8 ends the loop. An unmatched
        // name leaves null.
        start = end + 1;
    }
    return at ? &at->Owner() : nullptr;
}

namespace {
// The channel is the distance from the R enumerator, so each colour group must stay in R, G, B, A
// order.
void SetChannel(Color& color, int channel, float value) {
    switch (channel) {
    case 0:
        color.r = value;
        break;
    case 1:
        color.g = value;
        break;
    case 2:
        color.b = value;
        break;
    default:
        color.a = value;
        break;
    }
}
} // namespace

void PoseMixer::Apply(SceneObject& root) {
    for (const Entry& entry : entries_) {
        SceneObject* object = Find(root, *entry.path);
        if (object == nullptr) continue;
        // Dividing by the gathered weight means weights need not add up to one: 2 at 0.25 and 6 at
        // 0.75 give 5, while a lone clip at 0.5 still sets its full value.
        const float value = entry.sum / entry.weight;
        Transform& t = object->GetTransform();
        switch (entry.property) {
        case CurveProperty::PositionX:
        case CurveProperty::PositionY:
        case CurveProperty::PositionZ: {
            // Read, change one axis, write back: axes without a curve keep their current value.
            Vector3 p = t.LocalPosition();
            p[static_cast<int>(entry.property) - static_cast<int>(CurveProperty::PositionX)] = value;
            t.SetLocalPosition(p);
            break;
        }
        case CurveProperty::ScaleX:
        case CurveProperty::ScaleY:
        case CurveProperty::ScaleZ: {
            Vector3 scale = t.LocalScale();
            scale[static_cast<int>(entry.property) - static_cast<int>(CurveProperty::ScaleX)] = value;
            t.SetLocalScale(scale);
            break;
        }
        case CurveProperty::RotationX:
        case CurveProperty::RotationY:
        case CurveProperty::RotationZ:
        case CurveProperty::RotationW: {
            Quaternion q = t.LocalRotation();
            const int index = static_cast<int>(entry.property) - static_cast<int>(CurveProperty::RotationX);
            q[index] = value;
            t.SetLocalRotation(q);
            break;
        }
        case CurveProperty::MaterialFloat:
            if (auto* drawer = object->GetComponent<Drawer>())
                drawer->OwnMaterial()->SetFloatProperty(entry.materialProperty, value);
            break;
        case CurveProperty::MaterialColorR:
        case CurveProperty::MaterialColorG:
        case CurveProperty::MaterialColorB:
        case CurveProperty::MaterialColorA:
            if (auto* drawer = object->GetComponent<Drawer>()) {
                Material* material = drawer->OwnMaterial();
                Color color = material->ColorProperty(entry.materialProperty);
                SetChannel(color,
                           static_cast<int>(entry.property) - static_cast<int>(CurveProperty::MaterialColorR),
                           value);
                material->SetColorProperty(entry.materialProperty, color);
            }
            break;
        case CurveProperty::SpriteColorR:
        case CurveProperty::SpriteColorG:
        case CurveProperty::SpriteColorB:
        case CurveProperty::SpriteColorA:
            if (auto* sprite = object->GetComponent<SpriteDrawer>()) {
                Color color = sprite->GetColor();
                SetChannel(color,
                           static_cast<int>(entry.property) - static_cast<int>(CurveProperty::SpriteColorR),
                           value);
                sprite->SetColor(color);
            }
            break;
        }
    }
}

bool PoseMixer::FireEvents(SceneObject& root, const ClipInfo& clip, float from, float to, bool includeFrom) {
    if (clip.events.empty() || !(to >= from)) return true;
    // Taken before any call, because root may be gone by the time it is needed.
    const uint64_t id = root.Id();
    const float length = clip.length;
    // A looping clip: walk its rounds, at most a few, so a huge step cannot spin here.
    float base = 0.0f;
    if (clip.loop && length > 0.0f) {
        // With length 2, from 5 and to 7, base starts at 4, so an event at 0.5 is passed over at
        // 4.5 and called at 6.5.
        base = std::floor(from / length) * length;
    }
    for (int round = 0; round < 8; ++round) {
        for (const ClipEvent& event : clip.events) {
            const float at = base + event.time;
            // Leaving out from lets a caller pass the last to as the next from without calling an
            // event twice.
            const bool after = includeFrom && round == 0 ? at >= from : at > from;
            if (!after || at > to) continue;
            SendMethod(root, event.method, event.argument);
            if (!ObjectTable::IsAlive(id)) return false;
        }
        if (!clip.loop || !(length > 0.0f)) break;
        base += length;
        // A base equal to to still gets its round, so an event at time 0 is called on the exact
        // wrap.
        if (base > to) break;
    }
    return true;
}

} // namespace Engine
