/*
 * Runs rigid-body physics on Bullet for registered bodies, colliders and joints, and answers ray,
 * sphere and overlap queries. Registration and setting changes mostly raise dirty flags in the
 * shared Impl, which prepare turns into Bullet state before a step or query. A step then copies
 * moved transforms in, simulates, writes the poses of moving bodies back and compares the contacts
 * with the pairs already touching to send enter and exit messages. Solid colliders under a body
 * become children of its compound shape; triggers and colliders without a body are collision
 * objects of their own. Bullet's body frame sits at the centre of mass, so poses are converted
 * both ways.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Which of our records a Bullet object stands for (its user index 3).
constexpr int kBodyObject = 1;
constexpr int kColliderObject = 2;

// Bullet's own filter bits. The mask of all bits has every bit set, so XOR with the static and
// kinematic bits clears just those two.
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kMaskAll = btBroadphaseProxy::AllFilter;

// A pair starts touching below this separation (metres); it stops when Bullet drops its last point.
constexpr float kContactOffset = 0.005f;
// Below this tangential speed at a contact the surfaces stick and static friction applies.
constexpr float kStickSpeed = 0.05f;

// Stands in for a collider without a material. materialOf returns a reference to it, so it has to
// live as long as the program.
const PhysicMaterial kDefaultMaterial;

// The collider of a Bullet object; `index` picks the child of a body's compound shape.
Collider* colliderOf(const btCollisionObject* object, int index) {
    // rebuildBody adds child shapes in the order of the body's collider list, so child index k is
    // list entry k. A negative or too large index falls back to the first collider, and with a
    // single collider the index is not looked at.
    if (!object) return nullptr;
    if (object->getUserIndex3() == kColliderObject) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex3() != kBodyObject) return nullptr;
    const std::vector<Collider*>& list = static_cast<Rigidbody*>(object->getUserPointer())->colliders();
    if (list.empty()) return nullptr;
    return list.size() == 1 || index < 0 || size_t(index) >= list.size() ? list.front() : list[size_t(index)];
}

// A standalone collider answers with the body it is attached to, which is null for static scenery.
// The query filters use this to match objects against their ignore list.
Rigidbody* bodyOf(const btCollisionObject* object) {
    if (!object) return nullptr;
    if (object->getUserIndex3() == kBodyObject) return static_cast<Rigidbody*>(object->getUserPointer());
    if (object->getUserIndex3() == kColliderObject)
        return static_cast<Collider*>(object->getUserPointer())->attachedRigidbody();
    return nullptr;
}

const PhysicMaterial& materialOf(Collider* c) {
    return c && c->sharedMaterial() ? *c->sharedMaterial() : kDefaultMaterial;
}

// The upcast gives null for a plain collision object, so a standalone collider counts as standing
// still. For a body the lever arm is measured from the centre of mass, so spin adds to the linear
// velocity.
btVector3 velocityAt(const btCollisionObject* object, const btVector3& point) {
    const btRigidBody* body = btRigidBody::upcast(object);
    if (!body) return btVector3(0, 0, 0);
    return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

// Looks at the whole object's shape, not the wrapper's, because during a mesh contact the wrapper
// holds just the one triangle. A mesh that is a child of a compound therefore does not count here.
bool isTriangleMesh(const btCollisionObjectWrapper* w) {
    return w->getCollisionObject()->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// Bullet's edge adjustment turns the normal of a contact near a shared edge to the triangle's own
// but leaves the contact where it was: on a sphere, the point nearest the edge, off the bottom.
// A rolling wheel's surface there moves into the triangle at several metres a second, so the
// solver pushes the wheel up at every edge it rolls over. The sphere's contact is put back where
// the new normal meets it, at its distance from the triangle along that normal.
void placeSphereContact(btManifoldPoint& cp, const btCollisionObjectWrapper* triangle,
                        const btCollisionObjectWrapper* sphere) {
    const float radius = static_cast<const btSphereShape*>(sphere->getCollisionShape())->getRadius();
    const auto* tri = static_cast<const btTriangleShape*>(triangle->getCollisionShape());
    const btTransform& mesh = triangle->getWorldTransform();
    const btVector3& n = cp.m_normalWorldOnB;
    btScalar top = -BT_LARGE_FLOAT;
    // The triangle's height along the normal. When the normal is exactly the triangle's own, the
    // three corners agree; otherwise the highest one counts.
    for (int i = 0; i < 3; ++i) top = std::max(top, (mesh * tri->m_vertices1[i]).dot(n));
    const btVector3 centre = sphere->getWorldTransform().getOrigin();
    // Negative means overlap. With radius 0.5 and the centre 0.49 above the triangle, the distance
    // is 0.49 - 0.5 - 0 = -0.01. The sphere's lowest point is then at -0.01, and subtracting n
    // times -0.01 puts the other point back at height 0, on the triangle.
    cp.m_distance1 = centre.dot(n) - radius - top;
    cp.m_positionWorldOnA = centre - n * radius;
    cp.m_positionWorldOnB = cp.m_positionWorldOnA - n * cp.m_distance1;
    // Local points are taken in the space of the whole collision object rather than the child
    // shape, since Bullet moves a kept contact along with the object's transform.
    cp.m_localPointA = sphere->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = triangle->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnB);
}

// Bullet takes a triangle's front to be the side its vertices run anticlockwise around, and only
// turns contacts there. Our meshes are wound the other way, and some are ridden from either side:
// the side the contact is on is the front.
int facingSide(const btManifoldPoint& cp, const btCollisionObjectWrapper* triangle) {
    // Expects the mesh as the second object, so that the contact normal points from the triangle
    // towards the other shape. A winding normal that points against it means the contact is on the
    // back.
    btVector3 normal;
    static_cast<const btTriangleShape*>(triangle->getCollisionShape())->calcNormal(normal);
    const btVector3 world = triangle->getWorldTransform().getBasis() * normal;
    return world.dot(cp.m_normalWorldOnB) < 0 ? BT_TRIANGLE_CONVEX_BACKFACE_MODE : 0;
}

// A contact on a mesh triangle near an edge it shares with its neighbour gets the triangle's own
// normal: otherwise a wheel rolling from one triangle onto the next is knocked up by the edge.
// Bullet's adjustment expects the mesh as the second object of the contact.
void smoothMeshEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                     const btCollisionObjectWrapper* w1, int part1, int index1) {
    const bool meshSecond = isTriangleMesh(w1);
    if (!meshSecond && !isTriangleMesh(w0)) return;
    // From here on the mesh is treated as the second object whichever place it came in, and the
    // part and triangle index passed to Bullet must come from the same side as the mesh.
    const btCollisionObjectWrapper* mesh = meshSecond ? w1 : w0;
    const btCollisionObjectWrapper* other = meshSecond ? w0 : w1;
    // placeSphereContact and facingSide cast this shape to a triangle, so anything else has to
    // stop here.
    if (mesh->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) return;
    // Mirrors the contact: the points trade places and the normal turns round. The distance is the
    // same seen from either side, so it needs no change. The same swap after the adjustment
    // restores the order the manifold expects.
    if (!meshSecond) {
        std::swap(cp.m_localPointA, cp.m_localPointB);
        std::swap(cp.m_positionWorldOnA, cp.m_positionWorldOnB);
        cp.m_normalWorldOnB = -cp.m_normalWorldOnB;
    }
    const btVector3 before = cp.m_normalWorldOnB;
    btAdjustInternalEdgeContacts(cp, mesh, other, meshSecond ? part1 : part0, meshSecond ? index1 : index0,
                                 facingSide(cp, mesh));
    // The squared distance of 1e-10 is a change of 1e-5 in the unit normal. A contact whose normal
    // was left alone already lies at the right place on the sphere and keeps its position.
    const bool turned = cp.m_normalWorldOnB.distance2(before) > 1e-10f;
    if (turned && other->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        placeSphereContact(cp, mesh, other);
    if (!meshSecond) {
        std::swap(cp.m_localPointA, cp.m_localPointB);
        std::swap(cp.m_positionWorldOnA, cp.m_positionWorldOnB);
        cp.m_normalWorldOnB = -cp.m_normalWorldOnB;
    }
}

// Friction and bounce of every contact from the two colliders' materials; static friction while
// the surfaces stick.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                      const btCollisionObjectWrapper* w1, int part1, int index1) {
    // Runs for each contact point Bullet adds on an object with the custom material flag. Edge
    // smoothing comes first, because the sliding speed below is measured in the plane of the final
    // normal.
    smoothMeshEdges(cp, w0, part0, index0, w1, part1, index1);
    const btCollisionObject* o0 = w0->getCollisionObject();
    const btCollisionObject* o1 = w1->getCollisionObject();
    const PhysicMaterial& m0 = materialOf(colliderOf(o0, index0));
    const PhysicMaterial& m1 = materialOf(colliderOf(o1, index1));
    btVector3 rel = velocityAt(o0, cp.getPositionWorldOnA()) - velocityAt(o1, cp.getPositionWorldOnB());
    // Takes out the part of the motion along the normal, so that a body falling straight down does
    // not count as sliding.
    rel -= cp.m_normalWorldOnB * rel.dot(cp.m_normalWorldOnB);
    // Compares squares, so the limit is 0.05 × 0.05 = 0.0025. A wheel that rolls without slipping
    // has almost no speed at its contact point, however fast it travels, and so gets static
    // friction.
    const bool sliding = rel.length2() > kStickSpeed * kStickSpeed;
    cp.m_combinedFriction = sliding ? PhysicMaterial::combine(m0.dynamicFriction, m0.frictionCombine,
                                                              m1.dynamicFriction, m1.frictionCombine)
                                    : PhysicMaterial::combine(m0.staticFriction, m0.frictionCombine, m1.staticFriction,
                                                              m1.frictionCombine);
    cp.m_combinedRestitution = PhysicMaterial::combine(m0.bounciness, m0.bounceCombine, m1.bounciness,
                                                       m1.bounceCombine);
    return true;
}

// Keeps each body's angular speed within its limit and its frozen axes still, after the solver
// and before the positions move.
class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void integrateTransforms(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* b = m_nonStaticRigidBodies[i];
            // The user pointer may be read as a Rigidbody only when user index 3 says so, hence
            // the test before the cast below. Sleeping and kinematic bodies are left alone.
            if (b->isStaticOrKinematicObject() || !b->isActive() || b->getUserIndex3() != kBodyObject) continue;
            limit(*b, *static_cast<const Rigidbody*>(b->getUserPointer()));
        }
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    }

private:
    static void limit(btRigidBody& b, const Rigidbody& rb) {
        // The factors are 0 on frozen axes and 1 on free ones, so multiplying clears whatever the
        // solver put on a frozen axis.
        btVector3 w = b.getAngularVelocity() * b.getAngularFactor();
        const float maxW = rb.maxAngularVelocity();
        // Scales the whole vector, so the spin axis stays the same: at a limit of 7, a speed of 14
        // is multiplied by 0.5. An infinite limit means none. Passing the squared test also means
        // the length divided by is above zero.
        if (std::isfinite(maxW) && w.length2() > maxW * maxW) w *= maxW / w.length();
        b.setAngularVelocity(w);
        b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
    }
};

// Keeps pairs apart by layer and keeps a body's own trigger volumes from meeting the body.
struct PairFilter : btOverlapFilterCallback {
    // Points at the world's own matrix rather than a copy, so changes to it are seen at once for
    // pairs tested from then on.
    const uint32_t* layerMatrix = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Installing a filter callback replaces Bullet's own group and mask test, so it has to be
        // repeated here, in both directions.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        if (!o0 || !o1) return true;
        const int l0 = o0->getUserIndex(), l1 = o1->getUserIndex();
        // Only the row of the first object is read, which works because ignoreLayerCollision keeps
        // the matrix symmetric. A layer number outside 0 to 31 skips the matrix, which also keeps
        // the shift in range.
        if (l0 >= 0 && l0 < 32 && l1 >= 0 && l1 < 32 && !(layerMatrix[l0] & (1u << l1))) return false;
        const int owner0 = o0->getUserIndex2(), owner1 = o1->getUserIndex2();
        // The owner is the serial of the body an object belongs to. Serials start at 1, so 0 is
        // free to mean no owner, and two ownerless objects are not taken for parts of one body.
        return owner0 == 0 || owner0 != owner1;
    }
};

// Bullet draws through this interface. debugLines empties the list, lets the world draw into it
// and returns a copy.
struct LineCollector : btIDebugDraw {
    std::vector<DebugLine> lines;
    int mode = DBG_DrawWireframe | DBG_DrawConstraints | DBG_DrawConstraintLimits;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        lines.push_back({toVec(from), toVec(to), Color{color.x(), color.y(), color.z(), 1}});
    }
    void drawContactPoint(const btVector3& p, const btVector3& n, btScalar, int, const btVector3& color) override {
        // Shows a contact as a short line of length 0.2 along its normal; the distance and
        // lifetime Bullet passes are not used.
        drawLine(p, p + n * 0.2f, color);
    }
    void reportErrorWarning(const char* text) override { Debug::logWarning(std::string("physics: ") + text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int m) override { mode = m; }
    int getDebugMode() const override { return mode; }
};

// Solves (1 - d)^dt = 1 - drag × dt for d. With drag 1 and dt 0.02 the body keeps 0.98 per step;
// 0.98^50 is about 0.364, so d is about 0.636, and Bullet's 0.364^0.02 gives 0.98 again.
float bulletDamping(float drag, float dt) {
    // Bullet scales velocity by (1 - d)^dt; we want 1 - drag × dt per step.
    if (drag <= 0 || dt <= 0) return 0;
    const float keep = 1.0f - drag * dt;
    // Drag strong enough to take all the speed within one step, such as 60 at dt 0.02, stops the
    // body outright. It also keeps a negative base out of the power below.
    if (keep <= 0) return 1;
    return 1.0f - std::pow(keep, 1.0f / dt);
}

using PairKey = std::pair<uint64_t, uint64_t>;

// One contact point of a step, as seen from the pair's collider with the lower serial.
struct PointRecord {
    PairKey key;
    uint32_t arrival;  // keeps Bullet's order among a pair's points
    // Plain pointers are enough here: collectContacts copies them into Refs when it forms the
    // pairs, before any message can destroy a collider.
    Collider* a;
    Collider* b;
    ContactPoint point;
};

// The points of one pair of colliders in a step: a run of the step's sorted point records.
struct PairContact {
    PairKey key;
    Ref<Collider> a, b;  // a has the lower serial
    // Starts far above any real separation, so the first point always replaces it.
    float minSeparation = 1e30f;
    size_t first = 0, count = 0;
};

// A pair that has been announced as touching, remembered from step to step until its contact
// points are gone. The Refs let delivery notice a collider that has since been destroyed.
struct TouchingPair {
    Ref<Collider> a, b;
    // Decided when the pair enters, so its exit message is of the same kind even if a collider's
    // trigger setting changes in between.
    bool trigger = false;
};

// One message to send. The pair is held by value because the touching list changes while events
// are collected. `contact` is null for an exit; for an enter it points into the step's pair list,
// which stays put until the next collectContacts.
struct ContactEvent {
    TouchingPair pair;
    bool enter;
    const PairContact* contact;
};

bool keyLess(const std::pair<PairKey, TouchingPair>& entry, const PairKey& key) { return entry.first < key; }

}  // namespace

// Everything the world keeps between calls. The Bullet world holds pointers to the configuration,
// dispatcher, broad phase and solver, so these are declared before it: they are built first and
// destroyed after it.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SteppedWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    LineCollector lines;
    uint32_t layerMatrix[32];
    // The component lists do not own what they point to; components enter and leave through the
    // add and remove methods.
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<ConfigurableJoint*> joints;
    std::vector<std::pair<PairKey, TouchingPair>> touching;  // sorted by key
    // Buffers of each step, kept so a step allocates nothing once they have grown.
    std::vector<PointRecord> points;
    std::vector<PairContact> pairs;  // sorted by key
    std::vector<ContactEvent> exits, enters;
    std::vector<std::pair<int, size_t>> writeOrder;  // depth, index in `bodies`
    std::vector<Component*> listeners;
    // Refilled for each collision event, so a listener that wants to keep the data has to copy it.
    Collision collisionA, collisionB;
    // Shared by bodies and colliders. It starts at 1 because 0 marks a collider without a serial
    // yet, and an object without an owner in PairFilter.
    uint64_t nextSerial = 1;
    uint64_t steps = 0;
    float stepLength = 0;
    // `dirty` asks prepare for the full pass and `jointsDirty` for the joints alone.
    // `ownershipDirty` and `reinsertAll` are looked at only within the full pass, so whoever sets
    // them must mark the world dirty as well.
    bool dirty = true;
    bool jointsDirty = false;
    bool ownershipDirty = true;
    bool reinsertAll = false;
    // True while Bullet is inside its step. prepare then does nothing and a centre of mass change
    // is put off, since shapes and objects must not be rebuilt under the solver.
    bool stepping = false;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    // Every bit set: at the start each layer meets each other one.
    std::fill(std::begin(impl_->layerMatrix), std::end(impl_->layerMatrix), 0xFFFFFFFFu);
    impl_->filter.layerMatrix = impl_->layerMatrix;
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->world.setGravity(btVector3(0, -9.81f, 0));
    impl_->world.setDebugDrawer(&impl_->lines);
    // This is one global variable in Bullet, shared by every world in the process. It is called
    // only for pairs where an object carries CF_CUSTOM_MATERIAL_CALLBACK, which addBody and
    // placeStandalone set.
    gContactAddedCallback = combineMaterials;
    // The step's lists start with room for a busy scene, so a ride does not grow them.
    impl_->points.reserve(256);
    impl_->pairs.reserve(128);
    impl_->touching.reserve(128);
    impl_->exits.reserve(64);
    impl_->enters.reserve(64);
    impl_->writeOrder.reserve(64);
    impl_->listeners.reserve(16);
    // A pair touches at a handful of points: a manifold holds four, and a mesh pair may add a few.
    impl_->collisionA.contacts.reserve(16);
    impl_->collisionB.contacts.reserve(16);
    // The hook captures this object, so the destructor has to remove it before anything else goes.
    hook_ = engine_.loop().addHook(FramePhase::PhysicsStep, [this] { step(engine_.time().fixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
    engine_.loop().removeHook(hook_);
    // Components normally leave before the service ends; detach any that did not.
    for (ConfigurableJoint* j : impl_->joints) {
        // Constraints go before the bodies because each one refers to the two bodies it links.
        dropConstraints(*j);
        j->world_ = nullptr;
    }
    for (Rigidbody* b : impl_->bodies) {
        if (b->inWorld_) impl_->world.removeRigidBody(b->body_.get());
        b->inWorld_ = false;
        // The component lives on after the world, so its pointer back is cleared; the same goes
        // for joints and colliders.
        b->world_ = nullptr;
    }
    for (Collider* c : impl_->colliders) {
        if (c->inWorld_ && c->object_) impl_->world.removeCollisionObject(c->object_.get());
        c->inWorld_ = false;
        c->world_ = nullptr;
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::native() { return impl_->world; }
uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

// Before the first step there is no measured length, so the engine's fixed step is given instead.
float PhysicsWorld::stepLength() const {
    return impl_->stepLength > 0 ? impl_->stepLength : engine_.time().fixedDeltaTime();
}

Vec3 PhysicsWorld::gravity() const { return toVec(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const Vec3& g) {
    impl_->world.setGravity(bt(g));
    // Bullet passes a new gravity on only to bodies that are awake. Refreshing the flags gives
    // each body its gravity, or zero if it uses none, and wakes the moving ones so that a resting
    // body reacts.
    for (Rigidbody* b : impl_->bodies) b->flagsDirty_ = true;
    markDirty();
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return;
    uint32_t* m = impl_->layerMatrix;
    if (ignore) {
        // Both halves are changed to keep the matrix symmetric: ignoring layers 3 and 8 clears bit
        // 8 of row 3 and bit 3 of row 8.
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    // Bullet keeps existing pairs: put every object back so the broad phase filters afresh.
    impl_->reinsertAll = true;
    markDirty();
}

bool PhysicsWorld::layerCollisionIgnored(int a, int b) const {
    // A layer out of range is reported as colliding, in line with ignoreLayerCollision, which
    // leaves the matrix alone for such a number.
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return false;
    return !(impl_->layerMatrix[a] & (1u << b));
}

// Asks for the full pass of prepare, over bodies, colliders and joints. Nothing is rebuilt until
// the next step or query.
void PhysicsWorld::markDirty() { impl_->dirty = true; }

// Asks for the joint pass only, which is much cheaper when a joint is changed every step.
void PhysicsWorld::markJointsDirty() { impl_->jointsDirty = true; }

// ---- registration ----

void PhysicsWorld::addBody(Rigidbody& body) {
    if (std::find(impl_->bodies.begin(), impl_->bodies.end(), &body) != impl_->bodies.end()) return;
    // The Bullet body is made once and kept when the component leaves, so a body that is added
    // again keeps its serial.
    if (!body.body_) {
        body.compound_ = std::make_unique<btCompoundShape>(false);
        // There is no motion state: poses are carried in and out by syncFromTransforms and
        // writeBack. The compound is still empty here and the inertia provisional; rebuildBody
        // works out both.
        btRigidBody::btRigidBodyConstructionInfo info(body.mass_, nullptr, body.compound_.get(), btVector3(1, 1, 1));
        body.body_ = std::make_unique<btRigidBody>(info);
        body.body_->setUserPointer(&body);
        body.body_->setUserIndex3(kBodyObject);
        body.body_->setCollisionFlags(body.body_->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        body.serial_ = impl_->nextSerial++;
    }
    body.world_ = this;
    body.registered_ = true;
    body.massDirty_ = true;
    body.flagsDirty_ = true;
    body.syncedVersion_ = 0;
    // The body is only listed here. It enters the Bullet world when prepare reaches
    // refreshBodyFlags, which reinserts any body not yet in it.
    impl_->bodies.push_back(&body);
    impl_->ownershipDirty = true;
    markDirty();
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    for (ConfigurableJoint* j : impl_->joints)
        if (j->builtOwn_ == &body || j->builtConnected_ == &body) {
            // A constraint refers to both its bodies, so it cannot stay once one of them leaves.
            // The joint itself remains registered, marked to be built again.
            dropConstraints(*j);
            j->builtOwn_ = j->builtConnected_ = nullptr;
            j->rebuild_ = true;
        }
    body.joints_.clear();
    body.registered_ = false;
    if (body.inWorld_) impl_->world.removeRigidBody(body.body_.get());
    body.inWorld_ = false;
    // Colliders that stay registered are looked at again when ownership is rebuilt: they join
    // another body found above them or become static objects of their own.
    for (Collider* c : body.colliders_) c->attached_ = nullptr;
    body.colliders_.clear();
    while (body.compound_ && body.compound_->getNumChildShapes() > 0) body.compound_->removeChildShapeByIndex(0);
    std::erase(impl_->bodies, &body);
    // Trigger volumes that moved with it keep a stale owner until ownership is rebuilt.
    for (Collider* c : impl_->colliders)
        if (c->attached_ == &body) c->attached_ = nullptr;
    impl_->ownershipDirty = true;
    markDirty();
}

void PhysicsWorld::addCollider(Collider& collider) {
    if (std::find(impl_->colliders.begin(), impl_->colliders.end(), &collider) != impl_->colliders.end()) return;
    collider.world_ = this;
    // Given once and kept across removal and return, so the order of colliders, which follows the
    // serials, stays the same.
    if (collider.serial_ == 0) collider.serial_ = impl_->nextSerial++;
    collider.shapeDirty_ = true;
    collider.childIndex_ = -1;
    impl_->colliders.push_back(&collider);
    impl_->ownershipDirty = true;
    markDirty();
}

void PhysicsWorld::removeCollider(Collider& collider) {
    if (collider.inWorld_ && collider.object_) impl_->world.removeCollisionObject(collider.object_.get());
    collider.inWorld_ = false;
    if (Rigidbody* owner = collider.attached_) {
        std::erase(owner->colliders_, &collider);
        // The compound still lists the collider's shape until the body is rebuilt, which is also
        // when the mass is shared out among those left.
        owner->massDirty_ = true;
    }
    collider.attached_ = nullptr;
    collider.childIndex_ = -1;
    std::erase(impl_->colliders, &collider);
    // A collider that leaves ends its contacts without messages.
    std::erase_if(impl_->touching, [&](const auto& entry) {
        // The key holds both serials, so the leaving collider may be in either place.
        return entry.first.first == collider.serial_ || entry.first.second == collider.serial_;
    });
    impl_->ownershipDirty = true;
    markDirty();
}

void PhysicsWorld::addJoint(ConfigurableJoint& joint) {
    if (std::find(impl_->joints.begin(), impl_->joints.end(), &joint) != impl_->joints.end()) return;
    joint.world_ = this;
    joint.rebuild_ = true;
    impl_->joints.push_back(&joint);
    // A full pass rather than a joint pass, so that bodies registered at the same time are in the
    // world before the joint looks for them.
    markDirty();
}

void PhysicsWorld::removeJoint(ConfigurableJoint& joint) {
    dropConstraints(joint);
    for (Rigidbody* b : {joint.builtOwn_, joint.builtConnected_})
        if (b) std::erase(b->joints_, &joint);
    joint.builtOwn_ = joint.builtConnected_ = nullptr;
    std::erase(impl_->joints, &joint);
}

// ---- set-up ----

void PhysicsWorld::prepare() {
    // A call made from within the Bullet step changes nothing; the dirty flags stay up for the
    // next call after it.
    if (impl_->stepping) return;
    for (Rigidbody* b : impl_->bodies)
        if (b->massDirty_ || b->flagsDirty_) impl_->dirty = true;
    // A steered wheel changes its joint every step: that alone needs no pass over the colliders.
    if (!impl_->dirty) {
        // The usual path in a running game: at most the joints are brought up to date.
        if (impl_->jointsDirty) rebuildJoints();
        impl_->jointsDirty = false;
        return;
    }
    // Lowered before the passes run, so that anything marked dirty while they work is kept for the
    // next call.
    impl_->dirty = false;
    impl_->jointsDirty = false;
    // The order matters. Ownership decides which compound a collider belongs to, its shape must
    // exist before a body measures volumes, and rebuildBody raises flagsDirty_ so that the flag
    // pass hands the new inertia to Bullet. Joints come last because they need their bodies in the
    // world.
    if (impl_->ownershipDirty) rebuildOwnership();
    rebuildColliderShapes();
    for (Rigidbody* b : impl_->bodies)
        if (b->massDirty_) rebuildBody(*b);
    for (Rigidbody* b : impl_->bodies)
        if (b->flagsDirty_) refreshBodyFlags(*b);
    for (Collider* c : impl_->colliders)
        if (!c->inWorld_ && (c->isTrigger_ || !c->attached_)) placeStandalone(*c);
    if (impl_->reinsertAll) {
        impl_->reinsertAll = false;
        for (Rigidbody* b : impl_->bodies) reinsert(*b);
        for (Collider* c : impl_->colliders)
            if (c->inWorld_) reinsert(*c);
    }
    rebuildJoints();
}

namespace {

// Walks up from the collider's own object, so the nearest simulated body wins over one further up.
Rigidbody* ownerOf(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject().getComponents<Rigidbody>())
            if (rb->isSimulated()) return rb;
    return nullptr;
}

}  // namespace

void PhysicsWorld::rebuildOwnership() {
    impl_->ownershipDirty = false;
    for (Collider* c : impl_->colliders) {
        Rigidbody* owner = ownerOf(*c);
        // Tells a child of a compound from a trigger, which also has a body in `attached_` but
        // stays an object of its own.
        const bool wasChild = c->attached_ && !c->isTrigger_ && c->childIndex_ >= 0;
        const bool child = owner && !c->isTrigger_;
        Rigidbody* oldOwner = c->attached_;
        // Nothing to do when owner and role are unchanged. A standalone collider not in the world
        // yet goes on, which is harmless: it is placed later in prepare.
        if (owner == oldOwner && wasChild == child && (child || c->inWorld_)) continue;
        if (oldOwner) {
            std::erase(oldOwner->colliders_, c);
            oldOwner->massDirty_ = true;
        }
        // Its flags and filter group depend on the owner, so it is taken out here and prepare
        // places it afresh if it still stands alone.
        if (c->inWorld_ && c->object_) impl_->world.removeCollisionObject(c->object_.get());
        c->inWorld_ = false;
        c->childIndex_ = -1;
        c->attached_ = owner;
        if (child) {
            owner->colliders_.push_back(c);
            // Sorted by serial, so the child order in the compound does not depend on the order in
            // which colliders came to the body.
            std::sort(owner->colliders_.begin(), owner->colliders_.end(),
                      [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
            owner->massDirty_ = true;
        }
    }
}

void PhysicsWorld::rebuildColliderShapes() {
    for (Collider* c : impl_->colliders) {
        // Scale is looked at only where something at or above the collider moved since.
        const uint64_t version = c->transform().version();
        if (!c->shapeDirty_ && c->shape_ && version == c->scaleVersion_) continue;
        // A mirrored object has negative scale; its shape is built with the plain size.
        const Vec3 scale = glm::abs(c->transform().lossyScale());
        c->scaleVersion_ = version;
        // The object moved but kept its scale. The version is already noted, so the scale is not
        // worked out again until the next move.
        if (!c->shapeDirty_ && scale == c->builtScale_ && c->shape_) continue;
        if (c->attached_ && c->childIndex_ >= 0) {
            // The compound still points at the old shape: empty it before the shape goes.
            Rigidbody& owner = *c->attached_;
            owner.massDirty_ = true;
            while (owner.compound_->getNumChildShapes() > 0) owner.compound_->removeChildShapeByIndex(0);
            // The siblings lost their children too. Index -1 says so to the rest of this loop and
            // to syncFromTransforms, until rebuildBody numbers them again.
            for (Collider* sibling : owner.colliders_) sibling->childIndex_ = -1;
        }
        std::unique_ptr<btCollisionShape> shape = c->makeShape(scale);
        if (c->inWorld_ && c->object_) {
            // Pairs hold algorithms made for the old shape.
            impl_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(c->object_->getBroadphaseHandle(),
                                                                             &impl_->dispatcher);
            c->object_->setCollisionShape(shape.get());
            // Any transform version other than 0 now counts as a change, so syncFromTransforms
            // sets the object's pose again with the shape's offset and refreshes its bounds.
            c->syncedVersion_ = 0;
        }
        // The old shape is freed only here, after the compound was emptied or the object was given
        // the new one.
        c->shape_ = std::move(shape);
        c->builtScale_ = scale;
        c->shapeDirty_ = false;
    }
}

void PhysicsWorld::centerOfMassChanged(Rigidbody& body) {
    // Without a placed, up-to-date body there is nothing to shift in place, and during a step
    // nothing may be moved. Either way the next rebuildBody takes the new centre in.
    if (!body.inWorld_ || body.massDirty_ || impl_->stepping) {
        body.massDirty_ = true;
        markDirty();
        return;
    }
    // Moves the body frame in place, so that its contacts and pairs carry on.
    const Vec3 next = body.centerOfMassOverride_ ? *body.centerOfMassOverride_ : body.naturalCom_;
    if (next == body.comPosition_) return;
    btRigidBody& b = *body.body_;
    const btTransform oldCom(bt(body.comRotation_), bt(body.comPosition_));
    const btTransform newCom(bt(body.comRotation_), bt(next));
    // `object` is where the game object stands; it must come out the same after the change.
    // `shift` carries the children from the old centre's frame to the new one. Lowering the centre
    // by 0.2 without rotation raises each child by 0.2 in a frame that itself sinks by 0.2, so the
    // shapes stay where they are.
    const btTransform object = b.getWorldTransform() * oldCom.inverse();
    const btTransform shift = newCom.inverse() * oldCom;
    btCompoundShape& compound = *body.compound_;
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        compound.updateChildTransform(i, shift * compound.getChildTransform(i), false);
    compound.recalculateLocalAabb();
    const btVector3 oldCentre = b.getCenterOfMassPosition();
    b.setCenterOfMassTransform(object * newCom);
    // Bullet's linear velocity is that of the centre of mass. A spinning body moves differently at
    // the new centre, by the angular velocity crossed with the way between the two; without this
    // term the body's motion would jump.
    b.setLinearVelocity(b.getLinearVelocity() + b.getAngularVelocity().cross(b.getCenterOfMassPosition() - oldCentre));
    body.comPosition_ = next;
    if (body.inWorld_) impl_->world.updateSingleAabb(&b);
    // Joint frames are measured from the centre of mass, so they have to be set again. That needs
    // only the joint pass.
    for (ConfigurableJoint* j : body.joints_) j->framesDirty_ = true;
    markJointsDirty();
}

// Nothing is applied at once: several changes between two steps cost one update in rebuildJoints.
void PhysicsWorld::jointSettingsChanged(ConfigurableJoint& joint) {
    joint.settingsDirty_ = true;
    markJointsDirty();
}

namespace {

// Pose of a shape (at `offset` in its object's space) relative to its body's object frame.
btTransform localPose(const Transform& shapeObject, const Vec3& offset, const Transform& bodyObject) {
    const Quat inv = glm::inverse(bodyObject.rotation());
    // The body's scale is not divided out, so the offset stays in world units, like the shapes,
    // which are built at their world scale.
    const Vec3 p = inv * (shapeObject.transformPoint(offset) - bodyObject.position());
    const Quat r = inv * shapeObject.rotation();
    return btTransform(bt(r), bt(p));
}

btTransform objectPose(const Transform& t) { return btTransform(bt(t.rotation()), bt(t.position())); }

}  // namespace

void PhysicsWorld::rebuildBody(Rigidbody& body) {
    body.massDirty_ = false;
    btCompoundShape& compound = *body.compound_;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(0);

    std::vector<btScalar> masses;
    float totalVolume = 0;
    // The floor gives a collider without volume a tiny share and keeps the total above zero, as it
    // is divided by below.
    for (Collider* c : body.colliders_) totalVolume += std::max(c->volume(c->builtScale_), 1e-9f);
    int index = 0;
    for (Collider* c : body.colliders_) {
        // Only a warning: the shape still joins the compound, and the body then gets the default
        // inertia below instead of a computed one.
        if (c->concave() && !body.isKinematic_)
            Debug::logWarning("physics: a triangle mesh or height field on the moving body \"" +
                              body.gameObject().name() + "\" does not collide; make it convex or the body kinematic");
        compound.addChildShape(localPose(c->transform(), c->shapeOffset(), body.transform()), c->shape_.get());
        // Mass is shared out by volume: 10 kg over volumes of 3 and 1 gives 7.5 and 2.5.
        masses.push_back(body.mass_ * std::max(c->volume(c->builtScale_), 1e-9f) / totalVolume);
        c->childIndex_ = index++;
    }

    // Without colliders, when kinematic, or with a concave shape among them, the centre of mass
    // stays at the object's origin with unit inertia. Otherwise Bullet finds the centre, the main
    // axes and the inertia from the shared masses.
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(1, 1, 1);
    if (!masses.empty() && !body.isKinematic_) {
        bool convexOnly = true;
        for (Collider* c : body.colliders_) convexOnly = convexOnly && !c->concave();
        if (convexOnly) compound.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        else principal.setOrigin(btVector3(0, 0, 0));
    }
    // Bullet reads an inertia of 0 as an axis that cannot be turned, so each axis is kept slightly
    // above it, in proportion to the mass.
    for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], 1e-6f * body.mass_);
    body.naturalCom_ = toVec(principal.getOrigin());
    body.comRotation_ = toQuat(principal.getRotation());
    // An override moves only the point. The axes and the inertia are still those found around the
    // natural centre.
    body.comPosition_ = body.centerOfMassOverride_ ? *body.centerOfMassOverride_ : body.naturalCom_;
    body.inertia_ = toVec(inertia);

    // The children were added in the object's frame, while Bullet wants them relative to the
    // centre of mass. The body's pose below includes the same frame, so the two cancel out and
    // each shape stays where its collider is.
    const btTransform invCom = frameOf(body.comPosition_, body.comRotation_).inverse();
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        compound.updateChildTransform(i, invCom * compound.getChildTransform(i), false);
    compound.recalculateLocalAabb();

    btRigidBody& b = *body.body_;
    b.setCollisionShape(&compound);
    const btTransform pose = objectPose(body.transform()) * frameOf(body.comPosition_, body.comRotation_);
    b.setWorldTransform(pose);
    // Bullet works out a kinematic body's velocity from the way between this pose and the world
    // pose. Setting both alike keeps a rebuild from looking like motion.
    b.setInterpolationWorldTransform(pose);
    body.syncedVersion_ = body.transform().version();
    body.flagsDirty_ = true;
    if (body.inWorld_) impl_->world.updateSingleAabb(&b);
    // Frames hang on the centre of mass; soft limits and drives are tuned to the masses.
    for (ConfigurableJoint* j : body.joints_) j->framesDirty_ = j->settingsDirty_ = true;
}

void PhysicsWorld::refreshBodyFlags(Rigidbody& body) {
    body.flagsDirty_ = false;
    btRigidBody& b = *body.body_;
    // Changed in place: taking the body out of the world would end its contacts.
    int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body.isKinematic_) {
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Kinematic bodies get no mass, so contacts and joints cannot push them; they follow their
        // transforms.
        b.setMassProps(0, btVector3(0, 0, 0));
        // Bullet does not derive a velocity for a kinematic body that has fallen asleep, so it is
        // kept awake.
        b.setActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setCollisionFlags(flags);
        b.setMassProps(body.mass_, bt(body.inertia_));
        // The ordinary setter refuses to leave DISABLE_DEACTIVATION, so a body that was kinematic
        // has to be forced out of it before it can sleep again.
        if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
    b.updateInertiaTensor();
    const RigidbodyConstraints c = body.constraints_;
    // A factor of 0 makes the solver's impulses on that world axis vanish. SteppedWorld multiplies
    // by the same factors after each solve.
    b.setLinearFactor(btVector3(hasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                hasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                hasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    b.setAngularFactor(btVector3(hasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                 hasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                 hasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    // Motion already under way on an axis that has just been frozen ends here.
    b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
    b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
    b.setFlags((b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) | (body.useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY));
    // Bullet's filter group is fixed when an object is added, so a switch between kinematic and
    // dynamic needs a new insertion. Other changes keep the body in place.
    if (!body.inWorld_ || body.builtKinematic_ != body.isKinematic_) reinsert(body);
    body.builtKinematic_ = body.isKinematic_;
    // Bullet stores gravity as a force worked out from the current mass, so this has to follow
    // setMassProps.
    b.setGravity(body.useGravity_ ? impl_->world.getGravity() : btVector3(0, 0, 0));
    b.setSleepingThresholds(0.05f, 0.05f);
}

void PhysicsWorld::reinsert(Rigidbody& body) {
    btRigidBody& b = *body.body_;
    if (body.inWorld_) impl_->world.removeRigidBody(&b);
    const int group = body.isKinematic_ ? kGroupKinematic : kGroupDynamic;
    // A kinematic body is not paired with static or other kinematic objects, as neither side could
    // be moved by the contact.
    const int mask = body.isKinematic_ ? kMaskAll ^ (kGroupStatic | kGroupKinematic) : kMaskAll;
    body.builtLayer_ = body.gameObject().layer();
    // PairFilter reads the layer and owner from these indices as soon as the object is added, so
    // they must be set first. `builtLayer_` lets syncFromTransforms notice a later change of
    // layer.
    b.setUserIndex(body.builtLayer_);
    b.setUserIndex2(int(body.serial_));
    impl_->world.addRigidBody(&b, group, mask);
    // addRigidBody hands every body the world's gravity.
    if (!body.useGravity_) b.setGravity(btVector3(0, 0, 0));
    body.inWorld_ = true;
}

void PhysicsWorld::placeStandalone(Collider& c) {
    // Kept between placements, so a collider that becomes a child and later stands alone again
    // uses the same object.
    if (!c.object_) {
        c.object_ = std::make_unique<btCollisionObject>();
        c.object_->setUserPointer(&c);
        c.object_->setUserIndex3(kColliderObject);
    }
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Bullet still makes contact points for a trigger but applies no force, which is how
    // collectContacts gets to see it. Rays and sphere casts skip objects with this flag.
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger attached to a body travels with it, so it is kinematic and never sleeps. One
    // without a body is static.
    flags |= c.attached_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    o.setActivationState(c.attached_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    const Transform& t = c.transform();
    o.setWorldTransform(btTransform(bt(t.rotation()), bt(t.transformPoint(c.shapeOffset()))));
    c.syncedVersion_ = t.version();
    reinsert(c);
}

void PhysicsWorld::reinsert(Collider& c) {
    btCollisionObject& o = *c.object_;
    if (c.inWorld_) impl_->world.removeCollisionObject(&o);
    int group = kGroupStatic, mask = kMaskAll ^ (kGroupStatic | kGroupKinematic);
    // A trigger volume takes the group and mask of its body, so it meets the same things; the
    // owner serial then keeps it from meeting the body itself.
    if (c.attached_) {
        group = c.attached_->isKinematic_ ? kGroupKinematic : kGroupDynamic;
        mask = c.attached_->isKinematic_ ? kMaskAll ^ (kGroupStatic | kGroupKinematic) : kMaskAll;
    }
    c.builtLayer_ = c.gameObject().layer();
    o.setUserIndex(c.builtLayer_);
    o.setUserIndex2(c.attached_ ? int(c.attached_->serial_) : 0);
    impl_->world.addCollisionObject(&o, group, mask);
    c.inWorld_ = true;
}

void PhysicsWorld::rebuildJoints() {
    for (ConfigurableJoint* j : impl_->joints) {
        Rigidbody* own = j->ownBody();
        Rigidbody* connected = j->liveConnectedBody();
        const bool changed = j->rebuild_ || own != j->builtOwn_ || connected != j->builtConnected_;
        if (changed) {
            dropConstraints(*j);
            for (Rigidbody* b : {j->builtOwn_, j->builtConnected_})
                if (b) std::erase(b->joints_, j);
            j->builtOwn_ = j->builtConnected_ = nullptr;
            // The body may not be in the world yet. The joint is left without a constraint and
            // counted as changed, so that the next pass tries again.
            if (!own || !own->inWorld_) continue;
            j->rebuild_ = false;
            // Frames taken against another body (or one that has gone) are taken again.
            if (!j->framesCaptured_ || j->capturedWith_.get() != connected) j->captureFrames(connected);
            j->builtOwn_ = own;
            j->builtConnected_ = connected;
            btRigidBody& ownBody = *own->body_;
            // A joint without a connected body is tied to Bullet's fixed body, that is, to a place
            // in the world.
            btRigidBody& otherBody = connected ? *connected->body_ : btTypedConstraint::getFixedBody();
            btRigidBody& a = j->swapBodies_ ? ownBody : otherBody;
            btRigidBody& b = j->swapBodies_ ? otherBody : ownBody;
            // The identity frames are placeholders. Marking frames and settings dirty makes the
            // lines after this block fill in the real values in the same pass.
            j->constraint_ = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, btTransform::getIdentity(),
                                                                              btTransform::getIdentity(), RO_XYZ);
            own->joints_.push_back(j);
            if (connected) connected->joints_.push_back(j);
            j->framesDirty_ = true;
            j->settingsDirty_ = true;
            impl_->world.addConstraint(j->constraint_.get(), !j->enableCollision_);
        }
        if (!j->constraint_) continue;
        const bool settingsDirty = j->settingsDirty_;
        if (settingsDirty) j->applySettings();
        // May create a second constraint that has no frames yet and mark the frames dirty, so
        // applyFrames has to come after it.
        if (settingsDirty) syncDriveRows(*j);
        if (j->framesDirty_) j->applyFrames();
    }
}

void PhysicsWorld::dropConstraints(ConfigurableJoint& joint) {
    // The world keeps plain pointers to constraints, so each one is taken out before it is freed.
    if (joint.constraint_) impl_->world.removeConstraint(joint.constraint_.get());
    joint.constraint_.reset();
    if (joint.driveRows_) impl_->world.removeConstraint(joint.driveRows_.get());
    joint.driveRows_.reset();
}

void PhysicsWorld::syncDriveRows(ConfigurableJoint& joint) {
    // A second constraint over the same two bodies carries the drives. It exists only while some
    // axis is driven and the main constraint is there.
    const bool wanted = joint.drivenAxes_ != 0 && joint.constraint_;
    if (!wanted) {
        if (joint.driveRows_) impl_->world.removeConstraint(joint.driveRows_.get());
        joint.driveRows_.reset();
        return;
    }
    if (!joint.driveRows_) {
        btGeneric6DofSpring2Constraint& c = *joint.constraint_;
        joint.driveRows_ = std::make_unique<btGeneric6DofSpring2Constraint>(
            c.getRigidBodyA(), c.getRigidBodyB(), btTransform::getIdentity(), btTransform::getIdentity(), RO_XYZ);
        impl_->world.addConstraint(joint.driveRows_.get(), true);
        joint.framesDirty_ = true;
    }
    joint.applyDriveRows();
}

// ---- the step ----

void PhysicsWorld::syncFromTransforms(float dt) {
    for (Rigidbody* body : impl_->bodies) {
        if (!body->inWorld_) continue;
        btRigidBody& b = *body->body_;
        const Transform& t = body->transform();
        // The version differs when the transform was moved by something other than writeBack,
        // which notes the version it leaves behind.
        if (t.version() != body->syncedVersion_ || body->gameObject().layer() != body->builtLayer_) {
            if (body->gameObject().layer() != body->builtLayer_) reinsert(*body);
            const btTransform pose = objectPose(t) * frameOf(body->comPosition_, body->comRotation_);
            b.setWorldTransform(pose);
            // A kinematic body keeps its old interpolation pose, and from the difference Bullet
            // derives the velocity it passes on to what it touches. For a dynamic body the move is
            // a jump: both poses are set, and it is woken to react to its new place.
            if (!body->isKinematic_) {
                b.setInterpolationWorldTransform(pose);
                b.activate();
            }
            body->syncedVersion_ = t.version();
            impl_->world.updateSingleAabb(&b);
        }
        // Colliders on child objects may have moved relative to the body.
        for (Collider* c : body->colliders_) {
            // A collider on the body's own object cannot move relative to it, and index -1 has no
            // child to update.
            if (&c->gameObject() == &body->gameObject() || c->childIndex_ < 0) continue;
            const btTransform want = frameOf(body->comPosition_, body->comRotation_).inverse() *
                                     localPose(c->transform(), c->shapeOffset(), body->transform());
            const btTransform& have = body->compound_->getChildTransform(c->childIndex_);
            // Differences below 1e-5 in position are ignored as rounding. The dot product is taken
            // without its sign because q and -q are the same rotation.
            if ((want.getOrigin() - have.getOrigin()).length2() > 1e-10f ||
                std::abs(std::abs(want.getRotation().dot(have.getRotation())) - 1) > 1e-7f) {
                // Only the shape moves; the centre of mass and inertia stay as the last
                // rebuildBody found them.
                body->compound_->updateChildTransform(c->childIndex_, want, true);
                impl_->world.updateSingleAabb(&b);
            }
        }
        // The value depends on the step length as well as the drag, so it is worked out again in
        // each step.
        b.setDamping(bulletDamping(body->drag_, dt), bulletDamping(body->angularDrag_, dt));
        // Saved before the solver changes it, so that collision messages report the speed of
        // approach and not what is left after the impact.
        body->preStepVelocity_ = toVec(b.getLinearVelocity());
    }
    for (Collider* c : impl_->colliders) {
        if (!c->inWorld_ || !c->object_) continue;
        const Transform& t = c->transform();
        // The layer is also part of the pair filter, and Bullet applies that only when pairs are
        // made, so the object goes in again.
        if (c->gameObject().layer() != c->builtLayer_) reinsert(*c);
        if (t.version() == c->syncedVersion_) continue;
        // A collider that was scaled gets its shape made again before the next step.
        if (glm::abs(t.lossyScale()) != c->builtScale_) c->shapeChanged();
        c->object_->setWorldTransform(btTransform(bt(t.rotation()), bt(t.transformPoint(c->shapeOffset()))));
        c->syncedVersion_ = t.version();
        impl_->world.updateSingleAabb(c->object_.get());
    }
}

namespace {

int depthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

void PhysicsWorld::writeBack() {
    // Parents first, so a child body's pose is not moved again by its parent's; otherwise in
    // registration order.
    auto& order = impl_->writeOrder;
    order.clear();
    for (size_t i = 0; i < impl_->bodies.size(); ++i) {
        Rigidbody* b = impl_->bodies[i];
        // Kinematic bodies are led by their transforms, so nothing is written back to them.
        if (b->inWorld_ && !b->isKinematic_) order.push_back({depthOf(b->transform()), i});
    }
    std::sort(order.begin(), order.end());
    for (auto [depth, index] : order) {
        Rigidbody* body = impl_->bodies[index];
        // Takes the centre of mass frame off again, the reverse of the product used when the pose
        // went in.
        const btTransform pose = body->body_->getWorldTransform() *
                                 frameOf(body->comPosition_, body->comRotation_).inverse();
        body->transform().setPositionAndRotation(toVec(pose.getOrigin()), glm::normalize(toQuat(pose.getRotation())));
    }
    // Done after all writes, because moving a parent also changes the version of the bodies below
    // it. Otherwise the next step would take these writes for moves made from outside.
    for (Rigidbody* b : impl_->bodies) b->syncedVersion_ = b->transform().version();
}

void PhysicsWorld::step(float dt) {
    if (dt <= 0) return;
    if (dt != impl_->stepLength) {
        impl_->stepLength = dt;
        // Joint settings depend on the step length, so a new length has them applied again in the
        // prepare that follows.
        for (ConfigurableJoint* j : impl_->joints) jointSettingsChanged(*j);
    }
    prepare();
    syncFromTransforms(dt);
    for (ConfigurableJoint* j : impl_->joints)
        if (j->constraint_) j->driveRotation(dt);
    impl_->stepping = true;
    // With 0 as the largest number of substeps, Bullet takes exactly one step of dt and carries no
    // time over to the next.
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->stepping = false;
    // Runs before writeBack, so that whatever it changes on the bodies reaches the transforms in
    // the same step.
    for (ConfigurableJoint* j : impl_->joints)
        if (j->constraint_) j->project();
    writeBack();
    ++impl_->steps;
    // Comes last, when the poses are written and the step is counted. Listeners see the finished
    // state, and what they add or remove waits for the next prepare.
    deliverMessages();
}

// ---- messages ----

namespace {

// Tells every component of the objects that hear about a contact of a collider: its own, then
// its body's if that is another. `listeners` is scratch storage.
template <class F>
void tellAll(Collider& about, std::vector<Component*>& listeners, F&& call) {
    GameObject* const own = &about.gameObject();
    Rigidbody* const rb = about.attachedRigidbody();
    // The second entry stays null when the body is on the collider's own object, so no component
    // is told twice.
    GameObject* const recipients[] = {own, rb && &rb->gameObject() != own ? &rb->gameObject() : nullptr};
    for (GameObject* g : recipients) {
        if (!g) continue;
        g->getComponents(listeners);
        for (Component* comp : listeners) call(*comp);
    }
}

// Fills `c` (reused from step to step) with what `self` is told about touching `other`.
void collisionFor(Collision& c, Collider& self, Collider& other, const PairContact* contact,
                  const std::vector<PointRecord>& points, bool selfIsA, const Vec3& relativeVelocity) {
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = &other.gameObject();
    c.relativeVelocity = relativeVelocity;
    c.contacts.clear();
    // An exit has no contact points left, so its list stays empty.
    if (!contact) return;
    for (size_t i = contact->first; i < contact->first + contact->count; ++i) {
        ContactPoint p = points[i].point;
        // The stored normal points towards the collider with the lower serial. Turning it for the
        // other one means each side is given a normal that points towards itself.
        if (!selfIsA) p.normal = -p.normal;
        p.thisCollider = &self;
        p.otherCollider = &other;
        c.contacts.push_back(p);
    }
}

}  // namespace

void PhysicsWorld::collectContacts() {
    std::vector<PointRecord>& points = impl_->points;
    points.clear();
    btDispatcher& dispatcher = *impl_->world.getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* c0 = colliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = colliderOf(m->getBody1(), pt.m_index1);
            // Objects that are not ours have no collider and are passed over.
            if (!c0 || !c1 || c0 == c1) continue;
            // Bullet may list two objects in either order. Ordering by serial gives the pair one
            // key from step to step, so it can be found again in the touching list.
            const bool zeroFirst = c0->serial_ < c1->serial_;
            const Vec3 n = toVec(pt.m_normalWorldOnB);  // from body 1 towards body 0
            points.push_back({zeroFirst ? PairKey{c0->serial_, c1->serial_} : PairKey{c1->serial_, c0->serial_},
                              uint32_t(points.size()),
                              zeroFirst ? c0 : c1,
                              zeroFirst ? c1 : c0,
                              {toVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), zeroFirst ? n : -n,
                               pt.getDistance(), nullptr, nullptr}});
        }
    }
    // std::sort may reorder equal elements, so the arrival number settles ties within a pair.
    std::sort(points.begin(), points.end(), [](const PointRecord& x, const PointRecord& y) {
        return x.key != y.key ? x.key < y.key : x.arrival < y.arrival;
    });
    std::vector<PairContact>& pairs = impl_->pairs;
    pairs.clear();
    // Equal keys now lie side by side, and each new key opens a pair. Points with keys K, K, L
    // give one pair with first 0 and count 2 and one with first 2 and count 1. One pair may gather
    // points from several manifolds.
    for (size_t i = 0; i < points.size(); ++i) {
        if (pairs.empty() || pairs.back().key != points[i].key)
            pairs.push_back({points[i].key, points[i].a, points[i].b, 1e30f, i, 0});
        PairContact& pc = pairs.back();
        pc.minSeparation = std::min(pc.minSeparation, points[i].point.separation);
        ++pc.count;
    }
}

void PhysicsWorld::deliverMessages() {
    collectContacts();
    const std::vector<PairContact>& now = impl_->pairs;
    // A binary search, which relies on collectContacts leaving the pairs sorted by key.
    const auto inNow = [&](const PairKey& key) {
        const auto it = std::lower_bound(now.begin(), now.end(), key,
                                         [](const PairContact& pc, const PairKey& k) { return pc.key < k; });
        return it != now.end() && it->key == key;
    };
    auto& touching = impl_->touching;
    std::vector<ContactEvent>& exits = impl_->exits;
    std::vector<ContactEvent>& enters = impl_->enters;
    exits.clear();
    enters.clear();
    // A pair ends only when it has no contact points at all, not when its gap grows past the entry
    // limit. The two different limits keep a resting contact from flickering between enter and
    // exit.
    std::erase_if(touching, [&](const auto& entry) {
        if (inNow(entry.first)) return false;
        exits.push_back({entry.second, false, nullptr});
        return true;
    });
    for (const PairContact& pc : now) {
        const auto at = std::lower_bound(touching.begin(), touching.end(), pc.key, keyLess);
        if (at != touching.end() && at->first == pc.key) continue;
        const bool trigger = pc.a->isTrigger() || pc.b->isTrigger();
        // Triggers must really overlap, while solid pairs count from 5 mm apart. A solid pair
        // first seen at 0.006 is not announced but is tested again in the next step; one already
        // touching at 0.004 stays touching at 0.006.
        if (pc.minSeparation >= (trigger ? 0.0f : kContactOffset)) continue;
        TouchingPair tp{pc.a, pc.b, trigger};
        // Inserted at the place the search found, which keeps the list sorted for the searches to
        // come.
        touching.insert(at, {pc.key, tp});
        enters.push_back({tp, true, &pc});
    }

    std::vector<Component*>& listeners = impl_->listeners;
    for (const std::vector<ContactEvent>* list : {&exits, &enters})
        for (const ContactEvent& e : *list) {
            // A listener called for an earlier event may have destroyed either collider, so the
            // Refs are read afresh for each event.
            Collider* a = e.pair.a.get();
            Collider* b = e.pair.b.get();
            if (!a || !b) continue;
            if (e.pair.trigger) {
                // The volume hears first, then the one that entered it.
                Collider& volume = a->isTrigger() ? *a : *b;
                Collider& other = &volume == a ? *b : *a;
                // The lambdas and the test between the two rounds go through Refs, so a collider
                // destroyed by one listener is not passed to the next.
                const Ref<Collider> vRef(&volume), oRef(&other);
                tellAll(volume, listeners, [&](Component& comp) {
                    if (Collider* o = oRef.get()) e.enter ? comp.onTriggerEnter(*o) : comp.onTriggerExit(*o);
                });
                if (!vRef.get() || !oRef.get()) continue;
                tellAll(other, listeners, [&](Component& comp) {
                    if (Collider* v = vRef.get()) e.enter ? comp.onTriggerEnter(*v) : comp.onTriggerExit(*v);
                });
            } else {
                // Only the linear velocities from before the step count; a collider without a body
                // is still. Each side is told the other's velocity as seen from itself.
                const Vec3 va = a->attached_ ? a->attached_->preStepVelocity_ : Vec3(0);
                const Vec3 vb = b->attached_ ? b->attached_->preStepVelocity_ : Vec3(0);
                Collision& forA = impl_->collisionA;
                Collision& forB = impl_->collisionB;
                collisionFor(forA, *a, *b, e.contact, impl_->points, true, vb - va);
                collisionFor(forB, *b, *a, e.contact, impl_->points, false, va - vb);
                const Ref<Collider> aRef(a), bRef(b);
                tellAll(*a, listeners, [&](Component& comp) {
                    if (bRef.get()) e.enter ? comp.onCollisionEnter(forA) : comp.onCollisionExit(forA);
                });
                if (!aRef.get() || !bRef.get()) continue;
                tellAll(*b, listeners, [&](Component& comp) {
                    if (aRef.get()) e.enter ? comp.onCollisionEnter(forB) : comp.onCollisionExit(forB);
                });
            }
        }
}

// ---- queries ----

namespace {

// A collider without a body has no entry to match and is never ignored.
bool ignored(const Rigidbody* body, const std::vector<const Rigidbody*>& ignore) {
    return body && std::find(ignore.begin(), ignore.end(), body) != ignore.end();
}

struct RayFilter : btCollisionWorld::ClosestRayResultCallback {
    RayFilter(const btVector3& from, const btVector3& to, uint32_t mask, const std::vector<const Rigidbody*>& ignore)
        : ClosestRayResultCallback(from, to), mask_(mask), ignore_(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Rays pass through trigger volumes. Both tests here need only the whole object, so they
        // save the exact ray test against its shape.
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        return !ignored(bodyOf(o), ignore_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet puts the child's index in the triangle index field, and
        // colliderOf turns it back into the collider that was hit.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = colliderOf(r.m_collisionObject, index);
        const int layer = c ? c->gameObject().layer() : 0;
        // The layer is tested per hit because children of one body can be on different layers.
        // Returning the present fraction leaves the ray as long as it was, so something behind the
        // rejected shape can still be found.
        if (!c || layer < 0 || layer >= 32 || !(mask_ & (1u << layer))) return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    Collider* collider = nullptr;

private:
    uint32_t mask_;
    const std::vector<const Rigidbody*>& ignore_;
};

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, const std::vector<const Rigidbody*>& ignore) {
    // A miss leaves nothing of an earlier hit behind for the caller to read.
    hit = RaycastHit{};
    // Brings in pending changes of shapes, bodies and settings. Plain movement of a transform
    // since the last step is not copied here; that happens in syncFromTransforms.
    prepare();
    const float dirLength = glm::length(direction);
    // The negated comparisons also turn away NaN. An infinite distance is allowed, because the ray
    // is cut to the world's bounds below.
    if (!(dirLength > 1e-12f) || !(maxDistance > 0) || impl_->world.getNumCollisionObjects() == 0) return false;
    const Vec3 dir = direction / dirLength;
    // The ray need not go past where it leaves the bounds of everything in the world.
    btVector3 lo, hi;
    impl_->broadphase.getBroadphaseAabb(lo, hi);
    // Cuts the ray against the box one axis at a time. With x bounds from -10 to 10, an origin at
    // x = -30 and a direction of +x, the ray enters at 20 and leaves at 40, so at most 40.1 is
    // searched.
    float enter = 0, leave = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis], d = dir[axis];
        // A ray parallel to these two faces either lies between them all the way or misses the
        // box; dividing by d would be useless here.
        if (std::abs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        const float t1 = (lo[axis] - o) / d, t2 = (hi[axis] - o) / d;
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
    }
    if (enter > leave) return false;
    const float length = std::min(maxDistance, leave + 0.1f);
    RayFilter cb(bt(origin), bt(origin + dir * length), layerMask, ignore);
    impl_->world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    if (!cb.hasHit() || !cb.collider) return false;
    float distance = cb.m_closestHitFraction * length;
    btVector3 point = cb.m_hitPointWorld, normal = cb.m_hitNormalWorld;
    Collider* collider = cb.collider;
    // A long ray loses float precision in its hit fraction: measure again over a short span.
    constexpr float kSpan = 0.5f;
    constexpr float kPreciseLength = 64;
    // A hit at 500 on a ray of 1000 is measured again from 499.5 to 500.5, where a fraction of 0.5
    // gives 500 - 0.5 + 0.5 = 500. The lower limit on the distance keeps the new start from
    // falling behind the origin.
    if (length > kPreciseLength && distance > kSpan) {
        const Vec3 start = origin + dir * (distance - kSpan);
        RayFilter near(bt(start), bt(start + dir * (2 * kSpan)), layerMask, ignore);
        impl_->world.rayTest(near.m_rayFromWorld, near.m_rayToWorld, near);
        // Should the short ray miss, say at a grazing edge, the first result stands.
        if (near.hasHit() && near.collider) {
            distance = distance - kSpan + near.m_closestHitFraction * 2 * kSpan;
            point = near.m_hitPointWorld;
            normal = near.m_hitNormalWorld;
            collider = near.collider;
        }
    }
    hit.distance = distance;
    hit.point = toVec(point);
    hit.normal = glm::normalize(toVec(normal));
    hit.collider = collider;
    hit.rigidbody = collider->attachedRigidbody();
    return true;
}

namespace {

// Collects each collider the probe sphere overlaps, once. Trigger volumes are included, unlike in
// ray and sphere casts.
struct OverlapGather : btCollisionWorld::ContactResultCallback {
    explicit OverlapGather(const btCollisionObject* probe, uint32_t mask, std::vector<Collider*>& found)
        : probe_(probe), mask_(mask), found_(found) {}
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points where the shapes are near but still apart.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the probe as either object; the other one, with its own child
        // index, is what was found.
        const bool probeFirst = w0->getCollisionObject() == probe_;
        Collider* c = colliderOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                 probeFirst ? index1 : index0);
        if (c && onLayer(*c, mask_) && std::find(found_.begin(), found_.end(), c) == found_.end()) found_.push_back(c);
        return 0;
    }
    static bool onLayer(const Collider& c, uint32_t mask) {
        const int layer = c.gameObject().layer();
        return layer >= 0 && layer < 32 && (mask & (1u << layer));
    }

private:
    const btCollisionObject* probe_;
    uint32_t mask_;
    std::vector<Collider*>& found_;
};

// Gathers the objects whose bounds meet the query box. Returning true lets the search go on to the
// next one.
struct AabbCandidates : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Closest point of triangle abc to p (the regions test of Ericson's Real-Time Collision Detection).
btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    // Each test asks whether p lies in the region nearest to one corner or one edge, and returns
    // there at once, so later tests can rely on the earlier regions being ruled out.
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    // For a = (0,0,0), b = (1,0,0), c = (0,1,0) and p = (0.5,-1,0), d1 is 0.5, d3 is -0.5 and vc
    // is -1, so the answer is a + ab × 0.5, the middle of the edge.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const btScalar denom = 1 / (va + vb + vc);
    // p lies over the face: the three areas, scaled to add up to 1, are the weights of the
    // corners.
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Whether any triangle of a mesh or height field comes within the radius of a local point. Only
// the triangles in the sphere's bounds are visited, and none is tested after the first that is.
struct TriangleNear : btTriangleCallback {
    btVector3 centre;
    // Squared, so that no root is needed for each triangle.
    btScalar radius2 = 0;
    bool found = false;
    void processTriangle(btVector3* t, int, int) override {
        if (!found) found = (closestOnTriangle(centre, t[0], t[1], t[2]) - centre).length2() <= radius2;
    }
};

}  // namespace

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, uint32_t layerMask) {
    prepare();
    if (!(radius >= 0)) return {};
    // A radius of 0 asks about a single point; the small floor gives the probe a real size for it.
    const float r = std::max(radius, 1e-4f);
    AabbCandidates candidates;
    impl_->broadphase.aabbTest(bt(center - Vec3(r)), bt(center + Vec3(r)), candidates);
    std::vector<Collider*> found;
    btSphereShape sphere(r);
    // The probe is never added to the world, so no other query or step can meet it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    OverlapGather gather(&probe, layerMask, found);
    for (btCollisionObject* o : candidates.objects) {
        const btCollisionShape* shape = o->getCollisionShape();
        if (!shape->isConcave()) {
            impl_->world.contactPairTest(&probe, o, gather);
            continue;
        }
        // Contact generation against a large mesh makes a manifold per triangle: test distances.
        Collider* c = colliderOf(o, -1);
        if (!c || !OverlapGather::onLayer(*c, layerMask) || std::find(found.begin(), found.end(), c) != found.end())
            continue;
        TriangleNear near;
        // Searches in the mesh's own space. The object's transform has no scale, as that is built
        // into the shape, so the radius holds there too.
        near.centre = o->getWorldTransform().invXform(bt(center));
        near.radius2 = r * r;
        // The nearest triangles are usually close to the centre: look there first, then wider.
        for (const float share : {1.0f / 16, 1.0f / 4, 1.0f}) {
            // With a radius of 16 the boxes reach 1, then 4, then 16 from the centre. The test
            // distance is the full radius in all three, so a find in a small box is already final,
            // and only the last box can prove there is none.
            const btVector3 extent(r * share, r * share, r * share);
            static_cast<const btConcaveShape*>(shape)->processAllTriangles(&near, near.centre - extent,
                                                                           near.centre + extent);
            if (near.found) break;
        }
        if (near.found) found.push_back(c);
    }
    // Gives callers the same order for the same set, whatever order the broad phase visited the
    // objects in.
    std::sort(found.begin(), found.end(), [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
    return found;
}

namespace {

// The counterpart of RayFilter for a moving shape, with the same treatment of triggers, ignored
// bodies, layers and child indices.
struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
    SweepFilter(const btVector3& from, const btVector3& to, uint32_t mask, const std::vector<const Rigidbody*>& ignore)
        : ClosestConvexResultCallback(from, to), mask_(mask), ignore_(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        return !ignored(bodyOf(o), ignore_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = colliderOf(r.m_hitCollisionObject, index);
        const int layer = c ? c->gameObject().layer() : 0;
        if (!c || layer < 0 || layer >= 32 || !(mask_ & (1u << layer))) return m_closestHitFraction;
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    Collider* collider = nullptr;

private:
    uint32_t mask_;
    const std::vector<const Rigidbody*>& ignore_;
};

}  // namespace

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              RaycastHit& hit, uint32_t layerMask, const std::vector<const Rigidbody*>& ignore) {
    prepare();
    const float dirLength = glm::length(direction);
    // An infinite distance is refused here, because the sweep is not cut to the world's bounds and
    // needs a real end point. `hit` is written only when something is found.
    if (!(dirLength > 1e-12f) || !(maxDistance > 0) || !(radius > 0) || !std::isfinite(maxDistance)) return false;
    const Vec3 dir = direction / dirLength;
    const btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), bt(origin));
    const btTransform to(btQuaternion::getIdentity(), bt(origin + dir * maxDistance));
    SweepFilter cb(from.getOrigin(), to.getOrigin(), layerMask, ignore);
    impl_->world.convexSweepTest(&sphere, from, to, cb, 0);
    if (!cb.hasHit() || !cb.collider) return false;
    // This is how far the sphere's centre travels until it touches, not the distance from the
    // origin to the contact point.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = toVec(cb.m_hitPointWorld);
    const float n = cb.m_hitNormalWorld.length();
    // If Bullet gives no usable normal, the hit is taken to face straight back along the sweep.
    hit.normal = n > 1e-6f ? toVec(cb.m_hitNormalWorld) / n : -dir;
    hit.collider = cb.collider;
    hit.rigidbody = cb.collider->attachedRigidbody();
    return true;
}

// ---- debug view ----

std::vector<DebugLine> PhysicsWorld::debugLines(bool includeMeshes) {
    prepare();
    LineCollector& out = impl_->lines;
    out.lines.clear();
    btCollisionObjectArray& objects = impl_->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        const btCollisionShape* shape = o->getCollisionShape();
        // Solid moving objects are green, triggers yellow and static ones grey; the trigger test
        // comes first, so a static trigger is yellow.
        btVector3 color(0.2f, 0.9f, 0.2f);
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) color = btVector3(1, 0.85f, 0.1f);
        else if (o->isStaticObject()) color = btVector3(0.6f, 0.6f, 0.6f);
        // Drawing each triangle of a large mesh or height field is costly, so unless asked for,
        // only its bounding box is shown.
        if (!includeMeshes && shape->isConcave()) {
            btVector3 lo, hi;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
            out.drawAabb(lo, hi, color);
            continue;
        }
        impl_->world.debugDrawObject(o->getWorldTransform(), shape, color);
    }
    for (ConfigurableJoint* j : impl_->joints)
        if (j->constraint_) impl_->world.debugDrawConstraint(j->constraint_.get());
    btDispatcher& dispatcher = *impl_->world.getDispatcher();
    // Adds the contact points left from the last step in red.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            out.drawContactPoint(pt.getPositionWorldOnB(), pt.m_normalWorldOnB, pt.getDistance(), 0,
                                 btVector3(1, 0.2f, 0.2f));
        }
    }
    return out.lines;
}

}  // namespace engine
