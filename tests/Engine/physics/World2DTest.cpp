/*
 * Runs small scenes against the 2D physics world and compares places, velocities, contact lines
 * and ray hits with values worked out by hand. A test builds its objects, advances time with
 * StepFor, with a bare Step or through the host, and then reads the bodies, their transforms or
 * the world's static queries. Step moves the bodies and queues the contacts; receivers hear them
 * when DeliverCallbacks runs, so tests about delivery order call the two apart. The world lives
 * inside the fixture's host, so restarting the host is what gives a second run within one test a
 * clean start.
 */
#include "Engine/physics/PhysicsScene.h"

#include "Engine/core/Log.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/routines/RoutineScheduler.h"
#include "support/CountingAllocator.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace Engine;

namespace PhysicsTests {
namespace {

class World2D : public PhysicsScene {
protected:
    // Gives a hash over the final places and angles of fifteen crates, so that two runs can be
    // compared bit for bit. It is a member because it needs the fixture's RestartHost.
    uint64_t RunPile();
};

TEST_F(World2D, DynamicBodyFallsAndWritesItsPlaceBackKeepingDepth) {
    Body2D* crate = Crate("crate", {0.0f, 10.0f});
    // The depth is set after the body exists, so z = 3 survives only if the write-back after a
    // step leaves z alone.
    crate->GetTransform().SetPosition({0.0f, 10.0f, 3.0f});
    StepFor(50); // one second
    const Vector3 at = crate->GetTransform().Position();
    // Exact free fall over one second is 4.905. A stepper that updates velocity before position
    // falls 9.81 * 0.02 * 0.02 * 1275 = 5.003 in 50 steps, and the tolerance of 0.15 has room for
    // that difference.
    EXPECT_NEAR(at.y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.z, 3.0f);
    EXPECT_EQ(crate->Position(), Vector2(at.x, at.y));
    EXPECT_NEAR(crate->Velocity().y, -9.81f, 0.01f);
}

// Steps of an empty world are skipped; a pile made afterwards must settle exactly as in a
// world that never idled, contacts and warm starting included.
TEST_F(World2D, AWorldThatIdledEmptyRunsItsFirstBodiesAsAFreshOneWould) {
    // Builds the same pile after a given number of empty steps and returns where the crates end
    // up. The host is restarted first, so a call takes nothing over from the one before it.
    const auto settle = [this](int idleSteps) {
        RestartHost();
        StepFor(idleSteps);
        BoxShape2D* ground = Box("ground", {0.0f, -0.5f}, {20.0f, 1.0f});
        std::vector<Body2D*> crates;
        for (int i = 0; i < 3; ++i)
            crates.push_back(Crate("crate", {0.1f * i, 1.0f + 1.1f * i}));
        // The lowest crate starts 0.5 above the ground's top at y = 0 and needs about 0.32 s to
        // land, so 40 steps (0.8 s) include real contacts and not just free fall.
        StepFor(40);
        std::vector<Vector2> places;
        for (Body2D* crate : crates)
            places.push_back(crate->Position());
        // The places were copied out above because the body pointers are dead from here on.
        for (Body2D* crate : crates)
            DestroyNow(&crate->Owner());
        DestroyNow(&ground->Owner());
        return places;
    };
    // The comparison is exact, without tolerance. The two calls may be evaluated in either order,
    // which is harmless since both restart the host.
    EXPECT_EQ(settle(25), settle(0));
}

TEST_F(World2D, GravityScaleAndWorldGravityApply) {
    PhysicsWorld2D::SetGravity({0.0f, -10.0f});
    Body2D* light = Crate("light", {0.0f, 0.0f});
    Body2D* still = Crate("still", {5.0f, 0.0f});
    light->SetGravityScale(0.5f);
    still->SetGravityScale(0.0f);
    StepFor(10);
    // Ten steps make 0.2 s, and half of a gravity of 10 over that time gives -1.0.
    EXPECT_NEAR(light->Velocity().y, -0.5f * 10.0f * 0.2f, 1e-4f);
    EXPECT_EQ(still->Velocity(), Vector2(0.0f, 0.0f));
    Log::SetCapture(true);
    // A NaN component must be refused as a whole: the earlier gravity stays in force and the
    // refusal is logged.
    PhysicsWorld2D::SetGravity({std::numeric_limits<float>::quiet_NaN(), 0.0f});
    EXPECT_EQ(PhysicsWorld2D::Gravity(), Vector2(0.0f, -10.0f));
    EXPECT_TRUE(Log::Contains("Gravity must be finite"));
}

TEST_F(World2D, BoxComesToRestOnTheGroundAndBothSidesHearTheCollisionAfterTheStep) {
    std::vector<std::string> lines;
    BoxShape2D* ground = Box("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    ContactLog* groundLog = ground->Owner().AddComponent<ContactLog>(&lines);
    Body2D* crate = Crate("crate", {0.0f, 3.0f});
    ContactLog* crateLog = crate->Owner().AddComponent<ContactLog>(&lines);

    bool delivered = false;
    // Stops at the first step that queues a contact, so the lines can be checked between the end
    // of that step and the delivery.
    for (int i = 0; i < 100 && !delivered; ++i) {
        PhysicsWorld2D::Step(0.02f);
        if (PhysicsWorld2D::PendingCallbackCount() > 0) {
            EXPECT_TRUE(lines.empty()) << "nothing is delivered from inside the step";
            PhysicsWorld2D::DeliverCallbacks();
            delivered = true;
        }
    }
    ASSERT_TRUE(delivered);
    EXPECT_EQ(lines, (std::vector<std::string>{"ground=>crate", "crate=>ground"}));
    // The crate fell for about 0.64 s before touching: the ground sees it coming down, the
    // crate sees the ground coming up; each normal points at the other side.
    EXPECT_LT(groundLog->last.relativeVelocity.y, -5.0f);
    // The two sides get the same measurement with opposite sign, so exact negation is expected and
    // no tolerance is given.
    EXPECT_EQ(crateLog->last.relativeVelocity, -groundLog->last.relativeVelocity);
    EXPECT_NEAR(crateLog->last.normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(groundLog->last.normal.y, 1.0f, 1e-4f);

    StepFor(100);
    // At rest the crate's centre is the ground's top at 0.5 plus half a crate, which is 1.0.
    EXPECT_NEAR(crate->GetTransform().Position().y, 1.0f, 0.05f);
    EXPECT_EQ(lines.size(), 2u) << "a resting contact is not entered again";
}

// One push of 10 on a body of mass 2, with the velocity expected either at once or after a single
// step, as stepFirst says.
struct ForceCase {
    const char* name;
    ForceKind kind;
    bool stepFirst;
    float expectedVelocityX;
};

TEST_F(World2D, ForcesActOverTheStepAndImpulsesAtOnce) {
    PhysicsWorld2D::SetGravity({0.0f, 0.0f});
    const ForceCase cases[] = {
        {"force before the step", ForceKind::Force, false, 0.0f},
        {"force after one step", ForceKind::Force, true, 10.0f / 2.0f * 0.02f},
        {"impulse at once", ForceKind::Impulse, false, 10.0f / 2.0f},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Body2D* body = Crate(c.name, {0.0f, 0.0f});
        body->SetMass(2.0f);
        body->ApplyForce({10.0f, 0.0f}, c.kind);
        // A force is stored until the next step, while an impulse changes the velocity straight
        // away and leaves nothing pending. With mass 2 the impulse gives 10 / 2 = 5, and the force
        // gives 5 * 0.02 = 0.1 after one step.
        EXPECT_EQ(body->PendingForce().x, c.kind == ForceKind::Force ? 10.0f : 0.0f);
        if (c.stepFirst) PhysicsWorld2D::Step(0.02f);
        EXPECT_NEAR(body->Velocity().x, c.expectedVelocityX, 1e-5f);
        if (c.stepFirst) {
            EXPECT_EQ(body->PendingForce(), Vector2(0.0f, 0.0f)) << "forces are used up";
        }
        // The next case places its crate at the same spot, and two overlapping crates would push
        // each other apart during a step and spoil the velocity.
        DestroyNow(&body->Owner());
    }
}

TEST_F(World2D, TorqueTurnsTheBodyAndTheTransform) {
    PhysicsWorld2D::SetGravity({0.0f, 0.0f});
    Body2D* pushed = Crate("pushed", {0.0f, 0.0f});
    Body2D* kicked = Crate("kicked", {3.0f, 0.0f});
    // Without drag the spin comes from the torque alone.
    pushed->SetAngularDrag(0.0f);
    kicked->SetAngularDrag(0.0f);
    pushed->ApplyTorque(1.0f);
    kicked->ApplyTorque(1.0f, ForceKind::Impulse);
    // The same split as for forces: plain torque waits for the step, an impulse spins the body
    // before any step has run.
    EXPECT_EQ(pushed->PendingTorque(), 1.0f);
    EXPECT_GT(kicked->AngularVelocity(), 0.0f);
    EXPECT_EQ(pushed->AngularVelocity(), 0.0f);
    StepFor(10);
    EXPECT_GT(pushed->AngularVelocity(), 0.0f);
    EXPECT_GT(kicked->Rotation(), 0.0f);
    const Vector3 turned = kicked->GetTransform().Rotation() * Vector3(1.0f, 0.0f, 0.0f);
    EXPECT_GT(turned.y, 0.0f) << "positive angles turn counter-clockwise";

    // Pushing an edge sideways both moves and turns the body.
    Body2D* edge = Crate("edge", {6.0f, 0.0f});
    edge->ApplyForceAt({0.0f, 10.0f}, {6.5f, 0.0f});
    // The arm from the centre is (0.5, 0) and the force is (0, 10), so the torque is 0.5 * 10 = 5.
    // No step follows the call, so both amounts are still pending when they are read.
    EXPECT_NEAR(edge->PendingTorque(), 5.0f, 1e-5f);
    EXPECT_EQ(edge->PendingForce(), Vector2(0.0f, 10.0f));
    // One infinite coordinate in the point refuses the whole call; even the finite force of 1 is
    // not added to the pending 10.
    edge->ApplyForceAt({0.0f, 1.0f}, {std::numeric_limits<float>::infinity(), 0.0f});
    EXPECT_EQ(edge->PendingForce(), Vector2(0.0f, 10.0f));
    EXPECT_TRUE(Log::Contains("must be finite"));
}

TEST_F(World2D, HeavierBodiesAnswerForcesLessAndBadMassesAreRefused) {
    PhysicsWorld2D::SetGravity({0.0f, 0.0f});
    Body2D* body = Crate("crate", {0.0f, 0.0f});
    body->SetMass(4.0f);
    body->ApplyForce({4.0f, 0.0f}, ForceKind::Impulse);
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-6f);
    // NaN is listed because it compares false with everything, so a plain test for "at or below 0"
    // would let it through. After any of the three the mass is still 4.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        body->SetMass(bad);
        EXPECT_EQ(body->Mass(), 4.0f);
    }
    EXPECT_TRUE(Log::Contains("mass must be above 0"));
}

TEST_F(World2D, KinematicBodiesMoveByVelocityAndIgnoreForcesAndGravity) {
    Body2D* body = Crate("lift", {0.0f, 0.0f});
    body->SetKind(BodyKind::Kinematic);
    body->SetVelocity({0.0f, 1.0f});
    body->ApplyForce({100.0f, 0.0f});
    StepFor(50);
    // A speed of 1 for 50 steps of 0.02 gives exactly one unit. World gravity is left on here, and
    // a dynamic body would have fallen instead.
    EXPECT_NEAR(body->GetTransform().Position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(body->GetTransform().Position().x, 0.0f, 1e-6f);
}

TEST_F(World2D, MovingATransformMovesItsBodyAndItsStandingCollider) {
    PhysicsWorld2D::SetGravity({0.0f, 0.0f});
    Body2D* body = Crate("crate", {0.0f, 0.0f});
    BoxShape2D* wall = Box("wall", {0.0f, 5.0f}, {1.0f, 1.0f});
    body->GetTransform().SetPosition({7.0f, 1.0f, 0.0f});
    wall->GetTransform().SetPosition({-4.0f, 5.0f, 0.0f});

    // The ray runs along the wall's new x of -4, but the world still has the wall at x = 0 until
    // PullTransforms copies the moved transforms in.
    EXPECT_FALSE(PhysicsWorld2D::Raycast({-4.0f, 0.0f}, {0.0f, 1.0f}, 10.0f)) << "queries wait for a sync";
    PhysicsWorld2D::PullTransforms();
    EXPECT_EQ(body->Position(), Vector2(7.0f, 1.0f));
    const RayHit2D hit = PhysicsWorld2D::Raycast({-4.0f, 0.0f}, {0.0f, 1.0f}, 10.0f);
    EXPECT_EQ(hit.collider.Get(), wall);
    // The wall's lower face is at 5 - 0.5 = 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

TEST_F(World2D, BodiesLiveWhileTheirComponentsDo) {
    Body2D* crate = Crate("crate", {0.0f, 0.0f});
    BoxShape2D* collider = crate->GetComponent<BoxShape2D>();
    // A crate and its box share one body. A collider with no Body2D counts as a body of its own,
    // which is why the count is still 1 after the Body2D is destroyed further down.
    EXPECT_EQ(PhysicsWorld2D::BodyCount(), 1u);
    EXPECT_EQ(collider->AttachedBody(), crate);

    crate->Owner().SetActive(false);
    EXPECT_EQ(PhysicsWorld2D::BodyCount(), 0u);
    EXPECT_FALSE(collider->IsSimulated());
    crate->Owner().SetActive(true);
    EXPECT_EQ(PhysicsWorld2D::BodyCount(), 1u);
    EXPECT_EQ(collider->AttachedBody(), crate);

    collider->SetEnabled(false);
    // Disabling the collider takes its shape off the body but leaves the body in the world. It is
    // enabled again before the body goes, so that it can be seen standing alone.
    EXPECT_EQ(crate->ShapeCount(), 0u);
    collider->SetEnabled(true);

    // Without its body the collider stands on its own.
    DestroyNow(crate);
    EXPECT_EQ(PhysicsWorld2D::BodyCount(), 1u);
    EXPECT_TRUE(collider->IsSimulated());
    EXPECT_EQ(collider->AttachedBody(), nullptr);

    Destroy(&collider->Owner());
    EXPECT_EQ(PhysicsWorld2D::BodyCount(), 1u) << "a deferred destroy waits for the end of the frame";
    // A step of zero length runs the end of the frame, where deferred destroys happen, without
    // advancing time.
    host->Step(0.0f);
    EXPECT_EQ(PhysicsWorld2D::BodyCount(), 0u);
}

TEST_F(World2D, BodiesAddedAndDestroyedAgainAndAgainReuseTheirStorage) {
    // Pieces that get a body for a short flight and lose it again, as a burst wall's stones do.
    std::vector<BoxShape2D*> pieces;
    for (int i = 0; i < 4; ++i)
        pieces.push_back(Box("piece", {static_cast<float>(i) * 2.0f, 5.0f}, {1.0f, 1.0f}));
    std::vector<Vector2> firstFlight;
    // One round: give every piece a body, push it, step, check it, take the body away and put the
    // piece back. Resetting place and turn at the end makes the next round start from the same
    // state, so the velocities can be compared exactly.
    const auto flight = [&] {
        std::vector<Body2D*> bodies;
        // Reserving keeps this list to a single allocation per round, which the count of 3 at the
        // end depends on.
        bodies.reserve(pieces.size());
        for (BoxShape2D* piece : pieces) {
            Body2D* body = piece->Owner().AddComponent<Body2D>();
            body->ApplyForce({0.0f, 200.0f});
            body->ApplyTorque(1.0f, ForceKind::Impulse);
            bodies.push_back(body);
        }
        StepFor(5);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            EXPECT_EQ(pieces[i]->AttachedBody(), bodies[i]);
            // Every flight starts from rest: nothing of an earlier body carries over.
            if (firstFlight.size() < pieces.size()) firstFlight.push_back(bodies[i]->Velocity());
            EXPECT_EQ(bodies[i]->Velocity(), firstFlight[i]);
            DestroyNow(bodies[i]);
            EXPECT_EQ(pieces[i]->AttachedBody(), nullptr);
            EXPECT_TRUE(pieces[i]->IsSimulated());
            pieces[i]->GetTransform().SetPosition(Vector3(static_cast<float>(i) * 2.0f, 5.0f, 0.0f));
            pieces[i]->GetTransform().SetRotation(Quaternion::Identity());
        }
        host->Step(0.0f); // a frame: the bodies' starts and the host's lists are done with
    };
    // Two rounds run before counting starts. They let the storage grow to its working size and
    // fill firstFlight, which would otherwise allocate inside the counted rounds.
    flight();
    flight();
    TestSupport::AllocationScope scope;
    for (int round = 0; round < 3; ++round)
        flight();
    EXPECT_EQ(scope.Count(), 3u) << "only each round's own list of bodies";
    // With their bodies gone the four pieces stand alone again, one body for each.
    EXPECT_EQ(PhysicsWorld2D::BodyCount(), pieces.size());
}

TEST_F(World2D, CollidersJoinTheNearestBodyAboveThemWhenItArrives) {
    PhysicsWorld2D::SetGravity({0.0f, -10.0f});
    SceneObject* cart = Place("cart", {0.0f, 5.0f});
    auto* own = cart->AddComponent<CircleShape2D>();
    SceneObject* wheel = SceneObject::Create("wheel", cart->GetTransform());
    wheel->GetTransform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    auto* child = wheel->AddComponent<CircleShape2D>();
    // Without a Body2D both circles stand on their own, so they make two bodies. Adding one to the
    // parent below takes in the parent's circle and the child's, and the count drops to 1.
    EXPECT_EQ(PhysicsWorld2D::BodyCount(), 2u);

    Body2D* body = cart->AddComponent<Body2D>();
    EXPECT_EQ(own->AttachedBody(), body);
    EXPECT_EQ(child->AttachedBody(), body);
    EXPECT_EQ(PhysicsWorld2D::BodyCount(), 1u);

    StepFor(10);
    EXPECT_LT(cart->GetTransform().Position().y, 5.0f);
    // The child's shape rides with the body: a probe finds it where the child now is.
    const float childY = wheel->GetTransform().Position().y;
    // The ray goes up along x = 2, the child's column, so it misses the parent's circle at x = 0
    // and enters the child's from below, one radius of 0.5 under its centre.
    const RayHit2D hit = PhysicsWorld2D::Raycast({2.0f, -10.0f}, {0.0f, 1.0f}, 100.0f);
    EXPECT_EQ(hit.collider.Get(), child);
    EXPECT_NEAR(hit.point.y, childY - 0.5f, 1e-3f);
}

TEST_F(World2D, TriggersReportTheOverlapAndLetBodiesThrough) {
    std::vector<std::string> lines;
    BoxShape2D* zone = Box("zone", {0.0f, 0.0f}, {4.0f, 1.0f}, 0, true);
    zone->Owner().AddComponent<ContactLog>(&lines);
    Body2D* crate = Crate("crate", {0.0f, 2.0f});
    crate->Owner().AddComponent<ContactLog>(&lines);
    StepFor(60);
    // The crate overlaps the zone for several steps, yet each side gets a single line.
    EXPECT_EQ(lines, (std::vector<std::string>{"zone>crate", "crate>zone"}));
    // Free fall for 1.2 s covers about 7 units, from 2 down to about -5; a zone that blocked the
    // crate would have held it at 1.
    EXPECT_LT(crate->GetTransform().Position().y, -2.0f);
}

TEST_F(World2D, IgnoredLayerPairsPassThroughEachOther) {
    PhysicsWorld2D::IgnoreLayerPair(8, 9);
    EXPECT_TRUE(PhysicsWorld2D::IgnoresLayerPair(9, 8));
    // The mask has one bit per layer, with a set bit meaning the layers collide, so ignoring layer
    // 9 clears bit 9 alone.
    EXPECT_EQ(PhysicsWorld2D::CollisionMaskOf(8), ~(1u << 9));
    Box("ground", {0.0f, 0.0f}, {10.0f, 1.0f}, 9);
    Body2D* ghost = Crate("ghost", {0.0f, 2.0f}, 8);
    Body2D* solid = Crate("solid", {3.0f, 2.0f}, 7);
    StepFor(60);
    EXPECT_LT(ghost->GetTransform().Position().y, -1.0f);
    EXPECT_NEAR(solid->GetTransform().Position().y, 1.0f, 0.05f);

    // A body that changes layer is filtered again at the next step.
    solid->Owner().SetLayer(8);
    StepFor(60);
    EXPECT_LT(solid->GetTransform().Position().y, -1.0f);

    // Layer 40 has no bit in the mask, so the pair is refused and logged.
    PhysicsWorld2D::IgnoreLayerPair(8, 40);
    EXPECT_TRUE(Log::Contains("Layer pair out of range"));
}

TEST_F(World2D, ReceiversMayDestroyAndCreateBodiesDuringDelivery) {
    std::vector<std::string> lines;
    BoxShape2D* ground = Box("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    ContactLog* log = ground->Owner().AddComponent<ContactLog>(&lines);
    Body2D* crate = Crate("crate", {0.0f, 2.0f});
    crate->Owner().AddComponent<ContactLog>(&lines);
    // The ground hears the contact first, and its receiver destroys the crate while the crate's
    // own callback is still queued. That callback must then be dropped.
    log->onContact = [&] {
        DestroyNow(&crate->Owner());
        Crate("spawned", {5.0f, 5.0f});
    };
    // The spawned crate hangs over the ground's edge at x = 5 and would land on it in time. First
    // contact comes at about 0.45 s, which leaves about 0.75 s, and it falls only to about y =
    // 2.2. A longer run would call the receiver again with a crate that is already gone.
    StepFor(60);
    EXPECT_EQ(lines, std::vector<std::string>{"ground=>crate"}) << "the destroyed side hears nothing";
    EXPECT_EQ(PhysicsWorld2D::BodyCount(), 2u);
}

TEST_F(World2D, AReceiverDestroyedByAnotherLeavesTheRestListening) {
    std::vector<std::string> lines;
    BoxShape2D* ground = Box("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    ContactLog* first = ground->Owner().AddComponent<ContactLog>(&lines);
    ContactLog* second = ground->Owner().AddComponent<ContactLog>(&lines);
    ground->Owner().AddComponent<ContactLog>(&lines);
    // The first of three receivers on one object removes the second while the list is being worked
    // through. The third must still be called, hence two lines rather than one or three.
    first->onContact = [&] { DestroyNow(second); };
    Crate("crate", {0.0f, 2.0f});
    StepFor(60);
    EXPECT_EQ(lines, (std::vector<std::string>{"ground=>crate", "ground=>crate"}));
}

TEST_F(World2D, AReceiverThatThrowsIsLoggedAndDeliveryGoesOn) {
    std::vector<std::string> lines;
    BoxShape2D* ground = Box("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    // The log writes its line before it calls onContact, so the throwing receiver's line is still
    // expected.
    ground->Owner().AddComponent<ContactLog>(&lines)->onContact = [] { throw std::runtime_error("boom"); };
    Crate("crate", {0.0f, 2.0f})->Owner().AddComponent<ContactLog>(&lines);
    StepFor(60);
    EXPECT_EQ(lines, (std::vector<std::string>{"ground=>crate", "crate=>ground"}));
    EXPECT_TRUE(Log::Contains("boom", LogLevel::Exception));
}

TEST_F(World2D, RaysHonourTheLayerMaskAndSortEveryHitByDistance) {
    Box("near", {0.0f, 2.0f}, {1.0f, 1.0f}, 3);
    Box("middle", {0.0f, 4.0f}, {1.0f, 1.0f}, 4);
    Box("far", {0.0f, 6.0f}, {1.0f, 1.0f}, 3);
    // The direction has length 2, but distance comes out in world units: the near box starts at 2
    // - 0.5 = 1.5, not at 0.75. The fraction is measured against the full length, 1.5 / 20 =
    // 0.075.
    const RayHit2D first = PhysicsWorld2D::Raycast({0.0f, 0.0f}, {0.0f, 2.0f}, 20.0f);
    EXPECT_EQ(first.collider->Name(), "near");
    EXPECT_NEAR(first.distance, 1.5f, 1e-4f);
    EXPECT_NEAR(first.fraction, 1.5f / 20.0f, 1e-6f);
    EXPECT_EQ(first.point, first.centroid);
    EXPECT_NEAR(first.normal.y, -1.0f, 1e-6f);

    EXPECT_EQ(PhysicsWorld2D::Raycast({0.0f, 0.0f}, {0.0f, 1.0f}, 20.0f, 1 << 4).collider->Name(), "middle");
    EXPECT_FALSE(PhysicsWorld2D::Raycast({0.0f, 0.0f}, {0.0f, 1.0f}, 1.4f)) << "too short";

    std::vector<std::string> names;
    for (const RayHit2D& hit : PhysicsWorld2D::RaycastAll({0.0f, 0.0f}, {0.0f, 1.0f}))
        names.push_back(hit.collider->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"near", "middle", "far"}));
    // The list goes in with one stale entry. Finding "far" at index 1 shows that the results
    // replace the old contents; had they been appended, "near" would be there.
    std::vector<RayHit2D> hits{RayHit2D{}};
    EXPECT_EQ(PhysicsWorld2D::RaycastAll({0.0f, 0.0f}, {0.0f, 1.0f}, 20.0f, 1 << 3, hits), 2u);
    EXPECT_EQ(hits[1].collider->Name(), "far");
}

TEST_F(World2D, TriggersAreSkippedWithoutHidingWhatLiesBehindThem) {
    Box("zone", {0.0f, 2.0f}, {1.0f, 1.0f}, 0, true);
    Box("wall", {0.0f, 4.0f}, {1.0f, 1.0f});
    EXPECT_EQ(PhysicsWorld2D::Raycast({0.0f, 0.0f}, {0.0f, 1.0f}, 10.0f).collider->Name(), "zone");
    PhysicsWorld2D::SetRaysHitTriggers(false);
    const RayHit2D hit = PhysicsWorld2D::Raycast({0.0f, 0.0f}, {0.0f, 1.0f}, 10.0f);
    EXPECT_EQ(hit.collider->Name(), "wall");
    // The wall's lower face is at 4 - 0.5 = 3.5, so the skipped zone neither ends the ray nor
    // shortens it.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    EXPECT_EQ(PhysicsWorld2D::RaycastAll({0.0f, 0.0f}, {0.0f, 1.0f}).size(), 1u);
}

TEST_F(World2D, ProbesThatCannotFindAnythingFindNothing) {
    // The wall stands in the way of a valid upward ray, so a miss comes from the bad argument and
    // not from an empty scene. The last check sends that valid ray as the control.
    Box("wall", {0.0f, 4.0f}, {1.0f, 1.0f});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        Vector2 origin, direction;
        float distance;
    } cases[] = {
        {"zero direction", {0.0f, 0.0f}, {0.0f, 0.0f}, 10.0f},
        {"zero distance", {0.0f, 0.0f}, {0.0f, 1.0f}, 0.0f},
        {"negative distance", {0.0f, 0.0f}, {0.0f, 1.0f}, -5.0f},
        {"NaN distance", {0.0f, 0.0f}, {0.0f, 1.0f}, nan},
        {"NaN direction", {0.0f, 0.0f}, {nan, 1.0f}, 10.0f},
        {"NaN origin", {nan, 0.0f}, {0.0f, 1.0f}, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(PhysicsWorld2D::Raycast(c.origin, c.direction, c.distance));
        EXPECT_TRUE(PhysicsWorld2D::RaycastAll(c.origin, c.direction, c.distance).empty());
    }
    EXPECT_TRUE(PhysicsWorld2D::Raycast({0.0f, 0.0f}, {0.0f, 1.0f})) << "the default length is unlimited";
}

TEST_F(World2D, EveryShapeKindIsProbedWhereItLies) {
    Place("ball", {0.0f, 5.0f})->AddComponent<CircleShape2D>()->SetRadius(1.0f);
    auto* line = Place("line", {5.0f, 5.0f})->AddComponent<EdgeShape2D>();
    // The ray at x = 5 meets the level piece between the first two points, at y = 5, and not the
    // upright piece at x = 6.
    line->SetPoints({{-1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 2.0f}});
    std::vector<Vector2> ring;
    for (int i = 0; i < 12; ++i) {
        // Steps of 30 degrees put a corner at exactly 270 degrees, so the ring's lowest point is
        // one unit under its centre, at y = 4.
        const float a = static_cast<float>(i) * 30.0f * Math::DegreesToRadians;
        ring.push_back({std::cos(a), std::sin(a)});
    }
    Place("ring", {10.0f, 5.0f})->AddComponent<PolygonShape2D>()->SetPoints(ring);
    SceneObject* turned = Place("turned", {15.0f, 5.0f});
    turned->GetTransform().SetRotation(Quaternion::FromAxisAngle(45.0f, {0.0f, 0.0f, 1.0f}));
    // Turn and scale are set before the shape is added, so it is built from them. The unit box
    // becomes 2 by 2, and turned by 45 degrees its lowest corner is half a diagonal, about 1.414,
    // below the centre.
    turned->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    turned->AddComponent<BoxShape2D>();

    const struct {
        float x;
        const char* name;
        float hitY;
    } cases[] = {{0.0f, "ball", 4.0f},
                 {5.0f, "line", 5.0f},
                 {10.0f, "ring", 4.0f},
                 {15.0f, "turned", 5.0f - std::sqrt(2.0f)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RayHit2D hit = PhysicsWorld2D::Raycast({c.x, 0.0f}, {0.0f, 1.0f}, 20.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->Name(), c.name);
        EXPECT_NEAR(hit.point.y, c.hitY, 0.02f);
    }
}

TEST_F(World2D, DegenerateShapesAreLeftOutWithoutHarm) {
    Box("flat", {0.0f, 5.0f}, {0.0f, 1.0f});
    Place("line", {2.0f, 5.0f})->AddComponent<PolygonShape2D>()->SetPoints({{0, 0}, {1, 0}, {2, 0}});
    Place("dot", {4.0f, 5.0f})->AddComponent<EdgeShape2D>()->SetPoints({{0, 0}, {0, 0}});
    Place("few", {6.0f, 5.0f})->AddComponent<PolygonShape2D>()->SetPoints({{0, 0}, {1, 0}});
    Place("none", {8.0f, 5.0f})->AddComponent<CircleShape2D>()->SetRadius(0.0f);
    // The ray runs along y = 5 through all five places: a box without width, three points in a
    // line, two equal points, too few points for a polygon, and a circle without radius. None may
    // leave a shape behind, and stepping afterwards must still work.
    EXPECT_TRUE(PhysicsWorld2D::RaycastAll({-1.0f, 5.0f}, {1.0f, 0.0f}, 20.0f).empty());
    StepFor(5);
}

TEST_F(World2D, AClonedBodyGetsItsOwnPlaceInTheWorld) {
    Body2D* crate = Crate("crate", {0.0f, 0.0f});
    crate->SetMass(3.0f);
    SceneObject* copy = Instantiate(crate->Owner());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(PhysicsWorld2D::BodyCount(), 2u);
    EXPECT_EQ(copy->GetComponent<Body2D>()->Mass(), 3.0f);
    // The copied collider has to attach to the copied body, not to the one it was cloned from.
    EXPECT_EQ(copy->GetComponent<BoxShape2D>()->AttachedBody(), copy->GetComponent<Body2D>());
}

TEST_F(World2D, TheWorldEndsWithItsHostAndTheNextStartsEmpty) {
    Crate("crate", {0.0f, 0.0f});
    Box("wall", {3.0f, 0.0f}, {1.0f, 1.0f});
    PhysicsWorld2D::SetGravity({0.0f, -1.0f});
    EXPECT_EQ(PhysicsWorld2D::BodyCount(), 2u);
    RestartHost();
    EXPECT_EQ(PhysicsWorld2D::BodyCount(), 0u);
    // Gravity belongs to the world, so the -1 set above goes with the old host and the default is
    // back.
    EXPECT_EQ(PhysicsWorld2D::Gravity().y, -9.81f);
    EXPECT_FALSE(PhysicsWorld2D::Raycast({0.0f, 5.0f}, {0.0f, -1.0f}));
    Body2D* crate = Crate("crate", {0.0f, 0.0f});
    EXPECT_TRUE(crate->IsSimulated());
    EXPECT_EQ(PhysicsWorld2D::BodyCount(), 1u);
}

TEST_F(World2D, TheHostStepsTheWorldOnItsFixedStepsAndDeliversAfterThem) {
    std::vector<std::string> lines;
    Box("ground", {0.0f, 0.0f}, {10.0f, 1.0f})->Owner().AddComponent<ContactLog>(&lines);
    Body2D* crate = Crate("crate", {0.0f, 1.1f});
    // The crate starts 0.1 above the ground and lands after about 0.14 s, well inside the twelve
    // steps. The host also delivers the contact, so the test makes no DeliverCallbacks call.
    host->Step(0.25f); // twelve fixed steps of 0.02
    EXPECT_LT(crate->GetTransform().Position().y, 1.1f);
    EXPECT_EQ(lines, std::vector<std::string>{"ground=>crate"});

    host->SetTimeScale(0.0f);
    const float y = crate->GetTransform().Position().y;
    // The downward velocity would show up if even one fixed step ran, which is why the place is
    // compared exactly.
    crate->SetVelocity({0.0f, -5.0f});
    host->Step(0.25f);
    EXPECT_EQ(crate->GetTransform().Position().y, y) << "no fixed steps at time scale 0";
}

// The same scene stepped twice lands on the same bits, and on the bits it always landed on.
uint64_t World2D::RunPile() {
    RestartHost();
    Box("ground", {0.0f, 0.0f}, {20.0f, 1.0f});
    std::vector<Body2D*> bodies;
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i <= row; ++i)
            bodies.push_back(
                Crate("crate", {static_cast<float>(i) - row * 0.5f + 0.1f * row, 10.0f - row * 1.5f}));
    // Three seconds let the rows fall together and settle. They start 1.5 apart, the widest
    // lowest, and each row is shifted by 0.1 so that the pile is not symmetric. Nobody listens for
    // contacts, so none are delivered.
    for (int i = 0; i < 150; ++i)
        PhysicsWorld2D::Step(0.02f);
    uint64_t hash = 1469598103934665603ull;
    for (Body2D* body : bodies) {
        const float values[3] = {body->Position().x, body->Position().y, body->Rotation()};
        for (float v : values) {
            // Hashing the raw bits makes the smallest rounding difference count, even 0.0 against
            // -0.0. Values are mixed in order, so crates that swapped places would change the hash
            // too.
            uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        }
        DestroyNow(&body->Owner());
    }
    return hash;
}

TEST_F(World2D, SteppingIsDeterministic) {
    const uint64_t first = RunPile();
    const uint64_t second = RunPile();
    EXPECT_EQ(first, second);
    // The first check compares two runs of this build; this one pins the result itself. Any change
    // to the arithmetic or to the order of solving breaks it, and the message then prints the new
    // hash in hex.
    EXPECT_EQ(first, 0x5c22efa9bb5b27b0ull) << std::hex << first;
}

} // namespace
} // namespace PhysicsTests
