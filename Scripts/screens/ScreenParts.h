#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/Vector2.h"
#include "Engine/ui/Label.h"

#include <string>
#include <string_view>

namespace Engine {
class PushButton;
class RectangleTransform;
class SceneObject;
class Transform;
} // namespace Engine
namespace Vexo::UI {
class HerpElement;
class RuntimeImage;
} // namespace Vexo::UI

// The pieces the screen templates are built from: placed rectangles, content-bundle pictures,
// texts in the default font and buttons. Positions are in the 1366x768 reference canvas.
namespace Quabb::UI::Parts {

// Where a rectangle hangs in its parent: the anchor point and the pivot, as fractions.
struct Place {
    Engine::Vector2 anchor{0.5f, 0.5f};
    Engine::Vector2 position{};
    Engine::Vector2 size{100.0f, 100.0f};
    Engine::Vector2 pivot{0.5f, 0.5f};
};

inline constexpr Engine::Color kTextDark{0.23f, 0.16f, 0.10f, 1.0f};
inline constexpr Engine::Color kTextLight{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Engine::Color kShadow{0.0f, 0.0f, 0.0f, 0.45f};

Engine::RectangleTransform* Node(Engine::Transform& parent, const std::string& name, const Place& place);
// Makes a template's root fill its canvas.
void Stretch(Engine::SceneObject& root);
// A rectangle that fills its parent.
Engine::RectangleTransform* Fill(Engine::Transform& parent, const std::string& name);
// A picture of the content bundle ("Pictures/UI/Panel.png"); nine-sliced when `sliced`.
Vexo::UI::RuntimeImage* Picture(Engine::Transform& parent, const std::string& name, std::string_view path,
                                const Place& place, bool sliced = false);
// A picture stretched over the whole of its parent, whatever its aspect.
Vexo::UI::RuntimeImage* Cover(Engine::Transform& parent, const std::string& name, std::string_view path);
// A plain-colour rectangle (the plain white picture tinted).
Vexo::UI::RuntimeImage* Tinted(Engine::Transform& parent, const std::string& name, Engine::Color color,
                               const Place& place);
// A text, with a soft drop shadow under light texts.
Engine::Label* Text(Engine::Transform& parent, const std::string& name, const std::string& text, int size,
                    Engine::TextAlign align, Engine::Color color, const Place& place, bool shadow = true);
// A clickable picture; the panel binds what a click does when it wakes.
Engine::PushButton* Button(Engine::Transform& parent, const std::string& name, std::string_view picture,
                           const Place& place, bool sliced = false);
// A show/hide animation on the object of `rect`, hidden at first.
Vexo::UI::HerpElement* Herp(Engine::RectangleTransform& rect, int direction, float duration);

// The button sound every screen button plays.
void PlayButtonSound();

} // namespace Quabb::UI::Parts
