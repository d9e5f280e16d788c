/*
 * Ties a drawable to its host's Drawing: it registers while enabled and builds its world geometry
 * and bounds on demand, keyed by a frame stamp, so that several cameras share one build.
 */
#include "Engine/render/Drawer.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Drawing.h"

namespace Engine {

Matrix4x4 LocalToWorldMatrix(const Transform& transform) {
    Matrix4x4 matrix =
        Matrix4x4::Compose(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
    // Each parent goes on the left, so a point passes through the nearest transform first and the
    // root last.
    for (const Transform* parent = transform.Parent(); parent != nullptr; parent = parent->Parent())
        matrix = Matrix4x4::Compose(parent->LocalPosition(), parent->LocalRotation(), parent->LocalScale()) *
                 matrix;
    return matrix;
}

Drawer::~Drawer() {
    // The host may already be gone when a drawer is destroyed, hence the form that can give null.
    if (Host* host = Host::CurrentOrNull()) host->Draw().Unregister(*this);
}

Material* Drawer::OwnMaterial() {
    if (Material* own = ownMaterial_.Get()) return own;
    Material* source = material_.Get();
    Material* own =
        source ? Material::CreateCopy(*source) : Material::CreateCopy(GetHost().Draw().DefaultMaterial());
    ownMaterial_ = own;
    // The shared slot is pointed at the copy too, because drawing reads SharedMaterial.
    material_ = own;
    return own;
}

void Drawer::SetDrawLayerName(std::string_view name) { sortingLayer_ = GetHost().Draw().Layers().IdOf(name); }

const DrawGeometry& Drawer::Geometry(int frame) {
    if (builtFrame_ != frame) {
        builtFrame_ = frame;
        geometry_.Clear();
        BuildGeometry(geometry_);
        if (geometry_.positions.empty()) {
            // With no vertices to measure, the bounds shrink to a point at the transform.
            bounds_ = Bounds(GetTransform().Position(), Vector3::Zero());
        } else {
            Vector3 lo = geometry_.positions.front(), hi = lo;
            for (const Vector3& p : geometry_.positions) {
                lo = Vector3::Min(lo, p);
                hi = Vector3::Max(hi, p);
            }
            bounds_.SetMinMax(lo, hi);
        }
    }
    return geometry_;
}

void Drawer::OnEnable() { GetHost().Draw().Register(*this); }

void Drawer::OnDisable() { GetHost().Draw().Unregister(*this); }

} // namespace Engine
