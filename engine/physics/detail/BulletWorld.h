#pragma once
// Internal: the Bullet side of the physics world. Included only by engine/physics sources.
#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Fwd.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/BulletJoints.h"

namespace Engine::Physics::detail {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

enum class BodyKind {
  Static,    // a collider without rigid body
  Follower,  // a trigger or mesh collider of a rigid body: its own object, follows its transform
  Rigid,     // a Rigidbody: a btRigidBody whose shape holds its solid primitive colliders
};

// One collider inside a body's shape.
struct Part {
  Collider* collider = nullptr;
  Object* object = nullptr;              // the collider's object and transform, kept at hand:
  const Transform* transform = nullptr;  // every step reads them for every part
  ShapeKey key;
  std::uint64_t version = ~std::uint64_t{0};  // transform version the local placement was made at
  std::uint64_t checkedVersion = ~std::uint64_t{0};  // when its rigid body was last looked up
  std::uint64_t scaleVersion = ~std::uint64_t{0};    // when `scale` was read
  std::uint64_t revision = ~std::uint64_t{0};        // the collider's revision `key` was made at
  glm::vec3 scale{1.0f};                      // the collider transform's lossy scale
  bool trigger = false;                       // isTrigger when bound
};

struct Body {
  BodyKind kind = BodyKind::Static;
  BulletWorld* world = nullptr;    // for the collider setters' notices
  std::uint64_t order = 0;         // when it joined the world's bodies: syncs go in this order
  Object* ownerObject = nullptr;   // the rigid body's object, or the one collider's
  Rigidbody* rigidbody = nullptr;  // owner (Rigid) or attached body (Follower)
  std::vector<Part> parts;         // Static/Follower: exactly one
  // A compound only where a collider sits away from the body's origin, several share a body, or a
  // dynamic body needs the compound's inertia; otherwise the primitive is the body's shape.
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  // Triangle data of a mesh collider, owned here because Bullet keeps pointers into it.
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::unique_ptr<btCollisionObject> object;
  int layer = 0;
  bool inWorld = false;
  bool awake = false;  // a static body Bullet looks at this step (see BulletWorld::Wake)
  bool dirty = false;     // a static body on the world's list of bodies to sync
  bool watching = false;  // a static body whose transform tells the world about changes
  bool rebuild = true;
  std::uint64_t syncedVersion = ~std::uint64_t{0};
  // Rigid settings the Bullet body was made with.
  bool kinematic = false;
  glm::vec3 centerOfMass{0.0f};
  float mass = 0.0f;
  int constraints = 0;
  bool useGravity = true;
  glm::vec3 velocityBeforeStep{0.0f};  // what a new contact reports: the velocity it arrived with
  // The rotation Bullet's basis was last made from (static and kinematic bodies).
  glm::quat placedRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool placedRotationKnown = false;

  Collider* ColliderAt(int index) const {
    if (parts.size() == 1) return parts[0].collider;
    if (index < 0 || static_cast<std::size_t>(index) >= parts.size()) return nullptr;
    return parts[static_cast<std::size_t>(index)].collider;
  }
  btRigidBody* rigid() const { return kind == BodyKind::Rigid ? static_cast<btRigidBody*>(object.get()) : nullptr; }
  Object& owner() const { return *ownerObject; }
};

// A pair of colliders in contact, lower instance id first. Its points are a range of the
// world's point buffer (seen from a: normals point from b towards a), so a contact is plain data
// and the per-step lists reuse their storage.
struct Contact {
  std::uint64_t idA = 0, idB = 0;
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  std::uint32_t firstPoint = 0;
  std::uint32_t pointCount = 0;
  bool operator<(const Contact& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
};

// One touching point found after a step, before points of the same pair are merged.
struct FoundPoint {
  Contact pair;  // without points
  ContactPoint point;
  std::uint32_t order = 0;  // position in Bullet's manifold order: ties keep it
  bool operator<(const FoundPoint& o) const {
    if (pair.idA != o.pair.idA) return pair.idA < o.pair.idA;
    if (pair.idB != o.pair.idB) return pair.idB < o.pair.idB;
    return order < o.order;
  }
};

class BulletWorld {
 public:
  explicit BulletWorld(World& world);
  ~BulletWorld();

  World& world() { return world_; }
  btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }

  // Matrix and pair rules.
  std::array<std::uint32_t, 32> matrix;
  bool LayersCollide(int a, int b) const { return (matrix[Clamp(a)] >> Clamp(b)) & 1u; }
  bool BodiesPair(const Body& a, const Body& b) const;
  void RefreshAllPairs();  // after the matrix changed
  void RefreshGravity();   // after the world gravity changed

  void Register(Component& c);
  // park: the component was only switched off; a static collider's body is kept for its return.
  void Unregister(Component& c, bool park = false);

  // Moving bodies (rigid ones and their followers) and the static bodies that changed since the
  // last sync, to their transforms and fields. Resting static bodies are not looked at: their
  // transforms, objects and colliders report changes (TransformChanged, LayerChanged,
  // ColliderChanged).
  void Sync();
  void SyncIfChanged();    // only when something may have changed since the last sync
  void TransformChanged(Transform& t);  // a watched transform or one above it
  void LayerChanged(Object& o);
  static void ColliderChanged(Collider& c);  // a field setter of a registered collider
  void Step(float dt);
  void WriteBack();
  void DispatchContacts();
  std::size_t contactCount() const { return contacts_.size(); }

  // Queries.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                    int mask, bool triggers);
  // Fills `hits` (cleared first); allocates only when it outgrows the capacity of `hits` or of the
  // scratch buffers below.
  void BoxCastAll(const glm::vec3& center, const glm::vec3& half, const glm::vec3& dir, const glm::quat& rot,
                  float maxDistance, int mask, bool triggers, std::vector<RaycastHit>& hits);
  // The nearest hit of a box sweep, through a buffer kept here: no allocation once warm.
  std::optional<RaycastHit> BoxCast(const glm::vec3& center, const glm::vec3& half, const glm::vec3& dir,
                                    const glm::quat& rot, float maxDistance, int mask, bool triggers);
  using Overlaps = std::vector<std::pair<Collider*, ContactPoint>>;
  struct SweepHit {  // one collider met by a sweep, nearest contact so far
    Collider* collider;
    float fraction;
    btVector3 point;
    btVector3 normal;
  };
  // Fills `found` (cleared first) in instance-id order.
  void Overlap(btCollisionShape& shape, const btTransform& at, int mask, bool triggers, Overlaps& found);
  static bool Accepts(const Collider& c, int mask, bool triggers);
  // The Bullet body of a rigid body that is registered, else nullptr (joints look bodies up so).
  static btRigidBody* RigidOf(const Rigidbody* rb);

 private:
  static int Clamp(int layer) { return layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c, bool endContacts, bool park = false);
  // The collider's parked body, out of parked_ (nullptr when it has none).
  std::unique_ptr<Body> TakeParked(Collider& c);
  void AddRigidbody(Rigidbody& rb);
  void RemoveRigidbody(Rigidbody& rb);
  void RebindChanged(bool all);
  // Adds the body's colliders whose rigid body or trigger flag changed; records their versions.
  // all: look up every part's rigid body; else only those of moved parts, and only when some
  // transform got another parent since the last sync.
  void CheckBinding(Body& body, bool all, std::vector<Collider*>& changed);
  void Rebind(const std::vector<Collider*>& changed);
  // The nearest registered rigid body on the collider's object or above it.
  Rigidbody* FindRigidbody(const Collider& c) const;
  Body& NewBody(BodyKind kind);  // from spare_ when it has one
  void DestroyBody(Body& body);
  void Recycle(std::unique_ptr<Body> body);  // into spare_, emptied, its lists' storage kept
  void AddToWorld(Body& body);
  void RemoveFromWorld(Body& body);
  // Static bodies rest: Bullet neither refreshes their bounds nor tests them against resting
  // bodies. One that was added or moved is awake for the next step, so every pair it is part of is
  // tested as before; Step puts it back to rest afterwards.
  void Wake(Body& body);
  void WakeAllStatics();  // a resting rigid body came back into the world: its pairs are new
  // A static body that changed is synced at the next sync; a moving one is synced anyway.
  void MarkChanged(Body& body);
  // Entering and leaving bodies_ (the moving list, the dirty list, the transform watch).
  void Enlist(Body& body);
  void Delist(Body& body);
  void SetWatching(Body& body, bool on);
  void BuildShape(Body& body);
  // versionsFresh: every part's checkedVersion was just read (the sync's rebind pass did it).
  void SyncBody(Body& body, bool versionsFresh = false);
  void ApplyRigidSettings(Body& body);
  btTransform PartLocal(const Body& body, const Part& part) const;
  btTransform BodyTransform(const Body& body) const;
  void EndContactsOf(Collider& c);
  void Deliver(const Contact& contact, int kind);  // 0 enter, 1 stay, 2 exit
  void DeliverTo(Collider& self, Collider& other, bool trigger, int kind, const Collision* collision);
  // Carries delivery `index` of deliveries_ on to every receiver still due, on both sides.
  void RunDelivery(std::size_t index);
  // Whether both colliders of the pair still exist (a callback may have destroyed one).
  bool BothExist(std::uint64_t idA, const Collider* a, std::uint64_t idB, const Collider* b) const;
  void Gather();  // into next_ and nextPoints_
  glm::vec3 ArrivalVelocity(const Collider& c) const;

  World& world_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  std::vector<std::unique_ptr<Body>> bodies_;
  // Bodies of static colliders that are off: pooled track pieces go off and on all the time, and
  // their bodies (Bullet object and shape) come back as they were instead of being made anew.
  std::vector<std::unique_ptr<Body>> parked_;
  // Emptied bodies for the next one made: the pooled pieces with rigid bodies (dropped poles,
  // scattered body parts) come and go all race long, and a body made anew allocates.
  std::vector<std::unique_ptr<Body>> spare_;
  std::vector<Body*> rigidBodies_;  // the Rigid ones among bodies_, in the same order
  std::vector<Body*> moving_;       // the Rigid and Follower ones among bodies_, in the same order
  std::vector<Body*> dirty_;        // static bodies that changed since the last sync
  std::vector<Body*> syncing_;      // dirty_ while a sync goes through it (its storage kept)
  bool movingChanged_ = false;      // a field or layer of a moving body changed since the last sync
  std::uint64_t nextOrder_ = 0;
  std::vector<Body*> awake_;        // static bodies woken for the next step
  // Registered rigid bodies by their object; its nodes come from a pool, as they come and go often.
  std::pmr::unsynchronized_pool_resource rigidbodyNodes_;
  std::pmr::unordered_map<const Object*, Rigidbody*> rigidbodies_{&rigidbodyNodes_};
  std::unique_ptr<JointSet> joints_;  // after dynamics_: its constraints go first
  // Contact bookkeeping keeps its storage from step to step: dispatch allocates nothing once warm.
  // Callbacks may end contacts (and so deliver exits) while others are delivered: the event,
  // receiver and collision buffers below are used as stacks, each call working above where its
  // caller's part ends.
  struct Event {
    Contact contact;
    int kind = 0;
  };
  std::vector<Contact> contacts_;  // sorted; their points are in points_
  std::vector<ContactPoint> points_;
  std::vector<Contact> next_;  // the step's contacts while they are compared with contacts_
  std::vector<ContactPoint> nextPoints_;
  std::vector<FoundPoint> found_;
  std::vector<Event> events_;
  std::vector<Contact> ended_;
  std::vector<std::pair<Component*, std::uint64_t>> receivers_;
  // An enter or stay being delivered, side a's components first, then side b's. A callback that
  // ends the pair meanwhile (a ring switching its collider off when passed) first carries the
  // delivery on to everyone still due, so both sides hear that the contact began, then the exit.
  struct Delivery {
    Contact contact;
    int kind = 0;
    const Collision* forA = nullptr;  // solid contacts: each side's report
    const Collision* forB = nullptr;
    int side = 0;               // 0: a's receivers, 1: b's, 2: done
    std::size_t next = 0;       // the side's receivers in receivers_: [next, end) still due
    std::size_t end = 0;
    bool started = false;       // the side's receivers are listed
  };
  std::vector<Delivery> deliveries_;
  std::vector<std::unique_ptr<std::array<Collision, 2>>> collisions_;  // one pair per depth
  std::size_t collisionDepth_ = 0;
  std::vector<Collider*> rebind_;  // kept between steps: the sync allocates nothing
  // Scratch kept between calls (a nested call, which none makes today, would get a fresh one).
  std::vector<Collider*> rebinding_;  // Rebind's copy of its list
  std::vector<Collider*> moved_;      // the colliders a removed rigid body leaves behind
  std::vector<std::unique_ptr<btCollisionShape>> retired_;  // BuildShape's old shapes
  // Query scratch, kept between queries so that sweeps allocate nothing once warm. No query runs
  // game code while it uses them, so one set serves every query.
  std::vector<SweepHit> sweepHits_;
  Overlaps overlaps_;
  std::vector<RaycastHit> castHits_;
  std::uint64_t syncedGlobalVersion_ = ~std::uint64_t{0};
  std::uint64_t syncedHierarchyVersion_ = ~std::uint64_t{0};  // the world's, at the last sync
  float lastStep_ = 0.02f;
};

}  // namespace Engine::Physics::detail
