#pragma once

#include "Engine/objects/NamedMethods.h"
#include "Engine/render/Curve.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// What a curve of a clip drives on the object at its path.
enum class CurveProperty {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,
    RotationW,
    ScaleX,
    ScaleY,
    ScaleZ,
    // A float property of the drawer's own material (`materialProperty` names it).
    MaterialFloat,
    // One channel of a colour property of the drawer's own material.
    MaterialColorR,
    MaterialColorG,
    MaterialColorB,
    MaterialColorA,
    // One channel of a sprite drawer's colour.
    SpriteColorR,
    SpriteColorG,
    SpriteColorB,
    SpriteColorA,
};

// "localPosition.x", "localRotation.w", "localScale.y", "color.a" (a sprite's colour),
// "material._Level" (a float) and "material._Color.a" (a colour channel). False for others.
bool ParseCurveProperty(std::string_view name, CurveProperty& property, int& materialProperty);

struct ClipCurve {
    // The animated object below the animated root: "" for the root itself, else child names
    // joined by '/'.
    std::string path;
    CurveProperty property = CurveProperty::PositionX;
    int materialProperty = 0;
    Curve curve;
};

// A method called by name on the animated object's components when playback passes `time`.
struct ClipEvent {
    float time = 0.0f;
    std::string method = {};
    MethodArgument argument = {};
};

// A named clip of a fixed length in seconds, with the curves it plays and its events.
struct ClipInfo {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<ClipCurve> curves = {};
    std::vector<ClipEvent> events = {};

    // Adds a curve by property name (see ParseCurveProperty); false for an unknown name.
    bool SetCurve(std::string path, std::string_view property, Curve curve);
    void SetCurve(std::string path, CurveProperty property, Curve curve, int materialProperty = 0);
    // Events are kept in time order.
    void AddEvent(ClipEvent event);
};

} // namespace Engine
