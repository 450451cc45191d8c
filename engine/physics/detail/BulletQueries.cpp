// Scene queries: ray casts, box sweeps and overlap tests, filtered per collider by layer mask
// and trigger flag.
#include <algorithm>

#include "engine/physics/detail/BulletWorld.h"

namespace Engine::Physics::detail {

namespace {

// Casts longer than this lose precision in Bullet's tree walk; no track comes near it.
constexpr float kMaxCastLength = 1e5f;

const Body* BodyOfProxy(const btBroadphaseProxy* proxy) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  // The user pointer is null for objects that belong to no Body, such as the probe in Overlap.
  return o ? static_cast<const Body*>(o->getUserPointer()) : nullptr;
}

// A cheap first check per object; compound bodies are checked per collider later.
bool ProxyAccepted(const btBroadphaseProxy* proxy, int mask, bool triggers) {
  const Body* b = BodyOfProxy(proxy);
  if (!b) return false;
  if (b->kind == BodyKind::Rigid) return true;
  // The other kinds are judged by their first collider alone, so parts must not be empty here.
  return BulletWorld::Accepts(*b->parts.front().collider, mask, triggers);
}

Collider* ColliderOf(const btCollisionObject* o, int childIndex) {
  const Body* b = o ? static_cast<const Body*>(o->getUserPointer()) : nullptr;
  return b ? b->ColliderAt(childIndex) : nullptr;
}

// Keeps the nearest accepted hit. A rejected collider does not shorten the ray, so whatever lies
// behind it can still be found.
struct RayCallback : btCollisionWorld::RayResultCallback {
  int mask = kAllLayers;
  bool triggers = true;
  Collider* hit = nullptr;
  btVector3 normal{0, 0, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyAccepted(proxy, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound shape Bullet passes the child's index in the triangle field; without shape
    // info the index is -1.
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ColliderOf(r.m_collisionObject, index);
    // On equal fractions the hit found first stays.
    if (!c || !BulletWorld::Accepts(*c, mask, triggers) || r.m_hitFraction >= m_closestHitFraction)
      return m_closestHitFraction;
    // Bullet skips what lies beyond this fraction, so it may shrink only for accepted colliders.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hit = c;
    // A normal in the object's own space is turned by its rotation; translation must not touch a
    // direction.
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

// Collects one hit per collider into the caller's buffer, which the constructor empties.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  using Hit = BulletWorld::SweepHit;
  explicit SweepCallback(std::vector<Hit>& into) : hits(into) { hits.clear(); }
  int mask = kAllLayers;
  bool triggers = true;
  std::vector<Hit>& hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyAccepted(proxy, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ColliderOf(r.m_hitCollisionObject, index);
    if (!c || !BulletWorld::Accepts(*c, mask, triggers)) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace
                            ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Bullet may report a collider several times, for instance once per triangle. Fractions 0.6
    // and then 0.4 leave a single entry at 0.4.
    auto it = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.collider == c; });
    if (it == hits.end()) hits.push_back({c, r.m_hitFraction, r.m_hitPointLocal, n});
    else if (r.m_hitFraction < it->fraction) *it = {c, r.m_hitFraction, r.m_hitPointLocal, n};
    return m_closestHitFraction;  // left at 1: every object along the way is reported
  }
};

// Collects the colliders touching the probe, each once, with the first contact point reported for
// it.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  explicit OverlapCallback(BulletWorld::Overlaps& into) : found(into) { found.clear(); }
  const btCollisionObject* probe = nullptr;
  int mask = kAllLayers;
  bool triggers = true;
  BulletWorld::Overlaps& found;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyAccepted(proxy, mask, triggers); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // The probe can be on either side of the pair; the collider and its child index come from the
    // other side.
    const bool probeFirst = w0->getCollisionObject() == probe;
    Collider* c = ColliderOf((probeFirst ? w1 : w0)->getCollisionObject(), probeFirst ? i1 : i0);
    if (!c || !BulletWorld::Accepts(*c, mask, triggers)) return 0;
    if (std::none_of(found.begin(), found.end(), [&](const auto& f) { return f.first == c; })) {
      // Bullet's normal points from the second object to the first. Flipping it when the probe is
      // first makes the stored normal point from the probe to the collider.
      const glm::vec3 n = ToGlm(cp.m_normalWorldOnB);
      found.push_back({c, {(ToGlm(cp.getPositionWorldOnA()) + ToGlm(cp.getPositionWorldOnB())) * 0.5f,
                           probeFirst ? -n : n, cp.getDistance()}});
    }
    return 0;
  }
};

}  // namespace

bool BulletWorld::Accepts(const Collider& c, int mask, bool triggers) {
  if (c.isTrigger() && !triggers) return false;
  const int layer = Clamp(c.layer());
  // Bit n of the mask admits layer n: mask 5 admits layers 0 and 2, and kAllLayers has every bit
  // set. The cast makes the shift fill with zeros; the layer must lie in 0 to 31.
  return (static_cast<std::uint32_t>(mask) >> layer) & 1u;
}

std::optional<RaycastHit> BulletWorld::Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                               int mask, bool triggers) {
  const float len = std::min(maxDistance, kMaxCastLength);
  // Written as a negation so that a NaN length is refused too. A direction this short cannot be
  // normalised reliably.
  if (!(len > 0.0f) || glm::dot(dir, dir) < 1e-12f) return std::nullopt;
  // Has to come before the test, which sees only what the Bullet world holds.
  SyncIfChanged();
  const glm::vec3 d = glm::normalize(dir);
  const btVector3 from = ToBt(origin), to = ToBt(origin + d * len);
  RayCallback cb;
  cb.mask = mask;
  cb.triggers = triggers;
  dynamics_->rayTest(from, to, cb);
  if (!cb.hit) return std::nullopt;
  RaycastHit hit;
  hit.collider = cb.hit;
  // The fraction is relative to the capped length: 0.2 of a 50 unit cast is 10. With an infinite
  // maxDistance it is relative to kMaxCastLength.
  hit.distance = cb.m_closestHitFraction * len;
  hit.point = origin + d * hit.distance;
  hit.normal = glm::normalize(ToGlm(cb.normal));
  return hit;
}

void BulletWorld::Overlap(btCollisionShape& shape, const btTransform& at, int mask, bool triggers, Overlaps& found) {
  SyncIfChanged();
  // The probe lives only for this call and is never added to the world.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(at);
  OverlapCallback cb(found);
  cb.probe = &probe;
  cb.mask = mask;
  cb.triggers = triggers;
  dynamics_->contactTest(&probe, cb);
  // Bullet's reporting order depends on its internal structures; sorting by instance id gives
  // callers a steady one.
  std::sort(found.begin(), found.end(),
            [](const auto& x, const auto& y) { return x.first->GetInstanceId() < y.first->GetInstanceId(); });
}

void BulletWorld::BoxCastAll(const glm::vec3& center, const glm::vec3& half, const glm::vec3& dir,
                             const glm::quat& rot, float maxDistance, int mask, bool triggers,
                             std::vector<RaycastHit>& hits) {
  hits.clear();
  // Negative half extents are mirrored and flat ones get a tiny thickness, so the box has volume.
  const glm::vec3 h = glm::max(glm::abs(half), glm::vec3(1e-4f));
  btBoxShape box(ToBt(h));
  // The margin is at most a fifth of the thinnest half extent: 0.1 gives 0.02, while 1 gives the
  // cap of 0.04.
  box.setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.2f));
  const btTransform from(ToBt(glm::normalize(rot)), ToBt(center));
  // A zero direction stays zero: the overlaps are still reported and the sweep is skipped.
  const glm::vec3 d = glm::dot(dir, dir) > 1e-12f ? glm::normalize(dir) : glm::vec3(0.0f);

  // Bullet's sweep is unreliable for shapes the box starts inside: report those at distance 0.
  Overlap(box, from, mask, triggers, overlaps_);
  // There is no surface entered along the way, so the normal simply faces back against the cast.
  for (const auto& [c, point] : overlaps_) hits.push_back({point.point, -d, 0.0f, c});

  const float len = std::min(maxDistance, kMaxCastLength);
  if (len > 0.0f && glm::dot(d, d) > 0.0f) {
    SweepCallback cb(sweepHits_);
    cb.mask = mask;
    cb.triggers = triggers;
    const btTransform to(from.getRotation(), ToBt(center + d * len));
    dynamics_->convexSweepTest(&box, from, to, cb, 0.0f);
    for (const auto& s : sweepHits_) {
      // A collider already reported at distance 0 is not listed again by the sweep.
      if (std::any_of(hits.begin(), hits.end(), [&](const RaycastHit& x) { return x.collider == s.collider; }))
        continue;
      hits.push_back({ToGlm(s.point), glm::normalize(ToGlm(s.normal)), s.fraction * len, s.collider});
    }
  }
  // Nearest first; equal distances, common among the overlaps at 0, are settled by instance id.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->GetInstanceId() < y.collider->GetInstanceId();
  });
}

std::optional<RaycastHit> BulletWorld::BoxCast(const glm::vec3& center, const glm::vec3& half, const glm::vec3& dir,
                                               const glm::quat& rot, float maxDistance, int mask, bool triggers) {
  // Uses a member buffer, so its capacity carries over from cast to cast. The sorted order makes
  // the first entry the nearest, and a starting overlap wins over hits further along.
  BoxCastAll(center, half, dir, rot, maxDistance, mask, triggers, castHits_);
  if (castHits_.empty()) return std::nullopt;
  return castHits_.front();
}

}  // namespace Engine::Physics::detail
