#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"

namespace Engine {

class Raycaster;

// One raycast hit: the object, the raycaster that found it and the keys results are sorted by.
struct HitRecord {
    Ref<SceneObject> gameObject;
    Ref<Raycaster> module;
    float distance = 0.0f;
    // The place in the raycaster's own result list.
    int index = 0;
    // The renderer's absolute depth (later drawn is deeper).
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition{};
    Vector2 screenPosition{};

    bool IsValid() const { return gameObject.Get() != nullptr && module.Get() != nullptr; }
    void Clear() { *this = HitRecord{}; }
};

enum class PointerButton { Left, Right, Middle };

// What the event system knows about one pointer (a finger or the mouse).
struct PointerData {
    int pointerId = 0;
    Vector2 position{};
    Vector2 delta{};
    Vector2 pressPosition{};
    Vector2 scrollDelta{};
    PointerButton button = PointerButton::Left;
    float clickTime = 0.0f; // unscaled time of the last press
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool used = false;
    Ref<SceneObject> pointerEnter;
    Ref<SceneObject> pointerPress; // the handler that took the press
    Ref<SceneObject> lastPress;    // the previous press's handler (double taps)
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> pointerDrag;
    HitRecord pointerCurrentRaycast;
    HitRecord pointerPressRaycast;

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
    void Use() { used = true; }
    void Reset() { used = false; }
};

} // namespace Engine
