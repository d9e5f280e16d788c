/*
 * Builds clips: text names of animated values become a property and a material id, SetCurve keeps
 * one curve for each target, and AddEvent keeps the events sorted. The text form of SetCurve
 * parses first and then hands over to the typed form, so an unknown name leaves the clip
 * unchanged.
 */
#include "Engine/render/ClipInfo.h"

#include "Engine/render/NameHash.h"

#include <algorithm>
#include <utility>

namespace Engine {

bool ParseCurveProperty(std::string_view name, CurveProperty& property, int& materialProperty) {
    struct Named {
        std::string_view name;
        CurveProperty property;
    };
    static constexpr Named kNamed[] = {
        {"localPosition.x", CurveProperty::PositionX}, {"localPosition.y", CurveProperty::PositionY},
        {"localPosition.z", CurveProperty::PositionZ}, {"localRotation.x", CurveProperty::RotationX},
        {"localRotation.y", CurveProperty::RotationY}, {"localRotation.z", CurveProperty::RotationZ},
        {"localRotation.w", CurveProperty::RotationW}, {"localScale.x", CurveProperty::ScaleX},
        {"localScale.y", CurveProperty::ScaleY},       {"localScale.z", CurveProperty::ScaleZ},
        {"color.r", CurveProperty::SpriteColorR},      {"color.g", CurveProperty::SpriteColorG},
        {"color.b", CurveProperty::SpriteColorB},      {"color.a", CurveProperty::SpriteColorA},
    };
    // Reset up front, so it is 0 for a built-in name and on failure; property is written only on
    // success.
    materialProperty = 0;
    for (const Named& each : kNamed) {
        if (each.name == name) {
            property = each.property;
            return true;
        }
    }
    constexpr std::string_view prefix = "material.";
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return false;
    std::string_view rest = name.substr(prefix.size());
    // For "material._Color.a" rest is "_Color.a" of size 8 and the last dot is at 6; 6 + 2 == 8
    // leaves one channel letter, so the id is made from "_Color".
    const std::size_t dot = rest.rfind('.');
    if (dot != std::string_view::npos && dot + 2 == rest.size()) {
        const char channel = rest.back();
        const CurveProperty channels[] = {CurveProperty::MaterialColorR, CurveProperty::MaterialColorG,
                                          CurveProperty::MaterialColorB, CurveProperty::MaterialColorA};
        const int index = channel == 'r'   ? 0
                          : channel == 'g' ? 1
                          : channel == 'b' ? 2
                          : channel == 'a' ? 3
                                           : -1;
        if (index >= 0 && dot > 0) {
            property = channels[index];
            materialProperty = PropertyId(rest.substr(0, dot));
            return true;
        }
    }
    // Anything that is not a name followed by a channel letter r, g, b or a is taken as a float
    // with its whole name, so "material._Tint.x" means the float "_Tint.x".
    property = CurveProperty::MaterialFloat;
    materialProperty = PropertyId(rest);
    return true;
}

bool ClipInfo::SetCurve(std::string path, std::string_view property, Curve curve) {
    CurveProperty parsed = CurveProperty::PositionX;
    int material = 0;
    if (!ParseCurveProperty(property, parsed, material)) return false;
    SetCurve(std::move(path), parsed, std::move(curve), material);
    return true;
}

void ClipInfo::SetCurve(std::string path, CurveProperty property, Curve curve, int materialProperty) {
    // Path, property and material id together make the key; on a match only the curve is replaced,
    // and its place in the list stays.
    for (ClipCurve& existing : curves) {
        if (existing.path == path && existing.property == property &&
            existing.materialProperty == materialProperty) {
            existing.curve = std::move(curve);
            return;
        }
    }
    curves.push_back(ClipCurve{std::move(path), property, materialProperty, std::move(curve)});
}

void ClipInfo::AddEvent(ClipEvent event) {
    // The upper bound puts an event after those of equal time, so they keep the order they were
    // added in: 0.5 added to 0.5 and 1.0 lands second.
    auto it = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const ClipEvent& e) { return t < e.time; });
    events.insert(it, std::move(event));
}

} // namespace Engine
