/*
 * Puts a collider's shapes into the Box2D world as fixtures and takes them out again. Attach looks
 * up the parent chain for a simulated body, makes a static body of its own if it finds none, and
 * passes a ShapeSink to BuildShapes, which converts each shape to the body's space and creates
 * fixtures. Detach undoes this, and Refresh runs Attach again when a change affects the geometry.
 * The generation ties the stored Box2D pointers to one world; they may be used only while Live is
 * true.
 */
#include "Engine/physics/Shape2D.h"

#include "Engine/core/Log.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/physics/Body2D.h"
#include "Engine/physics/PhysicsWorld2D.h"
#include "Engine/physics/PoseMath.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Box2D asserts on degenerate shapes, so they are weeded out before they reach it.
constexpr float kMinLengthSquared = b2_linearSlop * b2_linearSlop;
constexpr float kMinArea = b2_linearSlop * b2_linearSlop;

// Positive when the path o, a, b turns left, zero when the points are in line: (0,0), (1,0), (1,1)
// gives 1.
float Cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull, counter-clockwise, collinear points dropped; false when it has no usable area.
bool ConvexHull(b2Vec2* points, int count, b2Vec2* hull, int& hullCount) {
    // Checked before sorting, since NaN would break the ordering that std::sort relies on.
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return false;
    // Sorting by x, then y, lets one forward pass build the lower side of the hull and one
    // backward pass the upper side.
    std::sort(points, points + count,
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    b2Vec2 chain[2 * b2_maxPolygonVertices];
    int k = 0;
    for (int i = 0; i < count; ++i) {
        // Drops the last point while it makes a right turn or lies in line; this also removes
        // exact duplicates.
        while (k >= 2 && Cross(chain[k - 2], chain[k - 1], points[i]) <= 0.0f)
            --k;
        chain[k++] = points[i];
    }
    // The `lower` bound keeps this pass from removing points of the finished lower side. For a
    // unit square the lower side is (0,0), (1,0), (1,1), and this pass adds (0,1) and then (0,0)
    // again.
    for (int i = count - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && Cross(chain[k - 2], chain[k - 1], points[i]) <= 0.0f)
            --k;
        chain[k++] = points[i];
    }
    hullCount = k - 1; // the last point repeats the first
    if (hullCount < 3) return false;
    float area = 0.0f;
    for (int i = 0; i < hullCount; ++i) {
        hull[i] = chain[i];
        const b2Vec2& next = chain[i + 1];
        // Shoelace sum, twice the area; positive because the hull runs counter-clockwise. Reading
        // chain[i + 1] is valid for the last corner because the first point is repeated there.
        area += chain[i].x * next.y - next.x * chain[i].y;
        if ((next - chain[i]).LengthSquared() <= kMinLengthSquared) return false;
    }
    return area * 0.5f > kMinArea;
}

} // namespace

// ---- ShapeSink ----

ShapeSink::ShapeSink(Shape2D& collider, b2Body& body)
    : collider_(collider), body_(body), transform_(collider.GetTransform()) {
    // The body's pose is read once, so a sink is good only while the body stays where it was at
    // construction.
    bodyPosition_ = {body.GetPosition().x, body.GetPosition().y};
    bodyCos_ = std::cos(body.GetAngle());
    bodySin_ = std::sin(body.GetAngle());
}

// Goes through world space, so the object's scale and its place relative to the body end up in the
// fixture's coordinates. The last step turns by the negative body angle: with the body at (2,0)
// turned 90 degrees, world point (2,3) becomes (3,0).
Vector2 ShapeSink::ToBody(Vector2 local) const {
    const Vector3 world = transform_.ToWorldPoint(
        Vector3(local.x + collider_.offset_.x, local.y + collider_.offset_.y, 0.0f));
    const float dx = world.x - bodyPosition_.x;
    const float dy = world.y - bodyPosition_.y;
    return {dx * bodyCos_ + dy * bodySin_, -dx * bodySin_ + dy * bodyCos_};
}

// Box2D clones the shape in CreateFixture, so callers can pass one from their stack.
void ShapeSink::Add(const void* shape) {
    b2FixtureDef def;
    def.shape = static_cast<const b2Shape*>(shape);
    def.isSensor = collider_.isTrigger_;
    // Zero density keeps triggers from adding to the body's mass.
    def.density = collider_.isTrigger_ ? 0.0f : 1.0f;
    def.friction = collider_.friction_;
    def.restitution = collider_.bounciness_;
    // Lets code holding a fixture get back to its collider.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
    collider_.fixtures_.push_back(body_.CreateFixture(&def));
}

void ShapeSink::Polygon(std::span<const Vector2> points) {
    const int count = static_cast<int>(points.size());
    if (count < 3) return;
    b2Vec2 hull[b2_maxPolygonVertices];
    int hullCount = 0;
    if (count <= b2_maxPolygonVertices) {
        b2Vec2 converted[b2_maxPolygonVertices];
        for (int i = 0; i < count; ++i) {
            const Vector2 p = ToBody(points[i]);
            converted[i].Set(p.x, p.y);
        }
        if (!ConvexHull(converted, count, hull, hullCount)) return;
        b2PolygonShape shape;
        shape.Set(hull, hullCount);
        Add(&shape);
        return;
    }
    const Vector2 first = ToBody(points[0]);
    // A fan around the first point: nine points give seven triangles. A degenerate triangle is
    // left out and the others still go in.
    for (int i = 1; i + 1 < count; ++i) {
        const Vector2 b = ToBody(points[i]);
        const Vector2 c = ToBody(points[i + 1]);
        b2Vec2 triangle[3] = {{first.x, first.y}, {b.x, b.y}, {c.x, c.y}};
        if (!ConvexHull(triangle, 3, hull, hullCount)) continue;
        b2PolygonShape shape;
        shape.Set(hull, hullCount);
        Add(&shape);
    }
}

void ShapeSink::Circle(Vector2 center, float radius) {
    const Vector3 scale = transform_.WorldScale();
    // Box2D circles cannot become ellipses, so the larger scale wins: radius 0.5 at scale (2, -3)
    // gives 1.5.
    const float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    const Vector2 c = ToBody(center);
    // The negated comparison also refuses a NaN radius.
    if (!(r > b2_linearSlop) || !std::isfinite(r) || !PoseMath::Finite(c)) return;
    b2CircleShape shape;
    shape.m_p.Set(c.x, c.y);
    shape.m_radius = r;
    Add(&shape);
}

void ShapeSink::Edge(Vector2 a, Vector2 b) {
    const Vector2 pa = ToBody(a);
    const Vector2 pb = ToBody(b);
    if (!PoseMath::Finite(pa) || !PoseMath::Finite(pb) || Vector2::SqrDistance(pa, pb) <= kMinLengthSquared)
        return;
    b2EdgeShape shape;
    shape.SetTwoSided(b2Vec2(pa.x, pa.y), b2Vec2(pb.x, pb.y));
    Add(&shape);
}

// ---- Shape2D ----

Shape2D::~Shape2D() { Detach(); }

// Generation 0 marks a collider that is not attached.
bool Shape2D::Live() const { return generation_ != 0 && generation_ == PhysicsWorld2D::Generation(); }

bool Shape2D::IsSimulated() const { return Live() && registryIndex_ >= 0; }

Body2D* Shape2D::AttachedBody() const { return Live() ? attachedBody_.Value() : nullptr; }

void Shape2D::OnEnable() { Attach(); }
void Shape2D::OnDisable() { Detach(); }
void Shape2D::OnDestroy() { Detach(); }

void Shape2D::Refresh() {
    // A collider that is out of the world stays out; its changed settings are used when it is next
    // attached.
    if (IsSimulated()) Attach();
}

void Shape2D::Attach() {
    // Old fixtures go first, so attaching twice never doubles the shapes.
    Detach();
    // The nearest simulated body on this object or above it.
    Body2D* body = nullptr;
    static std::vector<Body2D*> candidates; // kept: nothing below attaches another collider
    // Starts at the collider's own object, so a body there wins over one on a parent.
    for (Transform* t = &GetTransform(); t != nullptr && body == nullptr; t = t->Parent()) {
        t->Owner().GetComponents(candidates);
        for (Body2D* candidate : candidates) {
            if (candidate->IsSimulated()) {
                body = candidate;
                break;
            }
        }
    }
    b2Body* target = body != nullptr ? body->LiveBody() : nullptr;
    if (target == nullptr) {
        const PoseMath::Pose pose = PoseMath::PoseOf(GetTransform());
        if (!pose.Finite()) {
            Log::Error("A collider cannot stand at a non-finite place", this);
            // The collider is left detached here, because Detach has already run.
            return;
        }
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(pose.position.x, pose.position.y);
        def.angle = pose.angle * Math::DegreesToRadians;
        ownBody_ = PhysicsWorld2D::World().CreateBody(&def);
        target = ownBody_;
        // Remembered in degrees, as PoseOf gives them, so PullFromTransform can compare like with
        // like.
        syncedPosition_ = pose.position;
        syncedAngle_ = pose.angle;
    }
    // Set before the shapes are built, so Live holds from here on.
    generation_ = PhysicsWorld2D::Generation();
    syncedLayer_ = Owner().Layer();
    ShapeSink sink(*this, *target);
    BuildShapes(sink);
    PhysicsWorld2D::Register(*this);
    if (body != nullptr) {
        attachedBody_ = body;
        body->AddShape(*this);
    }
}

void Shape2D::Detach() {
    // When the world has changed, the stored pointers belong to a world that is gone, so they are
    // only forgotten, not destroyed.
    if (Live()) {
        if (ownBody_ != nullptr) {
            // Destroying a body destroys its fixtures too; on a shared body only this collider's
            // fixtures may go.
            PhysicsWorld2D::World().DestroyBody(ownBody_);
        } else {
            for (b2Fixture* fixture : fixtures_)
                fixture->GetBody()->DestroyFixture(fixture);
        }
        fixtures_.clear();
        if (attachedBody_ != nullptr) attachedBody_->RemoveShape(*this);
    }
    ForgetBody();
}

void Shape2D::ForgetBody() {
    PhysicsWorld2D::Unregister(*this);
    fixtures_.clear();
    ownBody_ = nullptr;
    attachedBody_ = nullptr;
    // With the generation cleared, a further Detach, such as the destructor's after OnDestroy,
    // skips the Box2D calls.
    generation_ = 0;
}

void Shape2D::ApplyMaterial() {
    if (!Live()) return;
    for (b2Fixture* fixture : fixtures_) {
        fixture->SetFriction(friction_);
        fixture->SetRestitution(bounciness_);
    }
}

void Shape2D::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // A rebuild is needed because the density depends on the trigger flag as well as the sensor
    // setting.
    Refresh();
}

void Shape2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    // The offset is baked into the fixture coordinates, so it cannot be changed in place.
    Refresh();
}

void Shape2D::SetFriction(float friction) {
    friction_ = friction;
    ApplyMaterial();
}

void Shape2D::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    ApplyMaterial();
}

void Shape2D::PullFromTransform() {
    if (ownBody_ == nullptr || !Live()) return;
    const PoseMath::Pose pose = PoseMath::PoseOf(GetTransform());
    // Unmoved colliders stop here, which spares Box2D the update. A change of scale alone is not
    // noticed and needs Refresh.
    if (pose.position == syncedPosition_ && pose.angle == syncedAngle_) return;
    // A non-finite transform leaves the body at its last good place.
    if (!pose.Finite()) return;
    ownBody_->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angle * Math::DegreesToRadians);
    syncedPosition_ = pose.position;
    syncedAngle_ = pose.angle;
}

} // namespace Engine
