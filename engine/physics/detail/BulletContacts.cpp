// Contacts: which collider pairs touch after a step, and the enter / stay / exit calls.
#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletWorld.h"

namespace Engine::Physics::detail {

namespace {

// Points a little apart still count, so resting bodies do not flicker between enter and exit.
constexpr float kContactOffset = 0.01f;

enum EventKind { kEnter = 0, kStay = 1, kExit = 2 };

}  // namespace

glm::vec3 BulletWorld::ArrivalVelocity(const Collider& c) const {
  const Rigidbody* rb = c.boundRigidbody_;
  if (!rb || !rb->body_) return glm::vec3(0.0f);
  // Kinematic bodies get their velocity from their move during the step.
  if (rb->body_->kinematic) return rb->velocity();
  return rb->body_->velocityBeforeStep;
}

void BulletWorld::Gather() {
  found_.clear();
  const int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const Body* b0 = static_cast<const Body*>(m->getBody0()->getUserPointer());
    const Body* b1 = static_cast<const Body*>(m->getBody1()->getUserPointer());
    if (!b0 || !b1 || !BodiesPair(*b0, *b1)) continue;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kContactOffset) continue;
      Collider* c0 = b0->ColliderAt(pt.m_index0);
      Collider* c1 = b1->ColliderAt(pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || !LayersCollide(c0->layer(), c1->layer())) continue;
      const bool swap = c1->GetInstanceId() < c0->GetInstanceId();
      FoundPoint& f = found_.emplace_back();
      f.pair.a = swap ? c1 : c0;
      f.pair.b = swap ? c0 : c1;
      f.pair.idA = f.pair.a->GetInstanceId();
      f.pair.idB = f.pair.b->GetInstanceId();
      f.pair.trigger = c0->isTrigger() || c1->isTrigger();
      const glm::vec3 onB = ToGlm(pt.m_normalWorldOnB);  // points from body 1 towards body 0
      f.point = {(ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f, swap ? -onB : onB,
                 pt.getDistance()};
      f.order = static_cast<std::uint32_t>(found_.size() - 1);
    }
  }
  // Sorted by pair, points of a pair in the order Bullet found them.
  std::sort(found_.begin(), found_.end());
  next_.clear();
  nextPoints_.clear();
  for (const FoundPoint& f : found_) {
    if (next_.empty() || next_.back().idA != f.pair.idA || next_.back().idB != f.pair.idB) {
      Contact& c = next_.emplace_back(f.pair);
      c.firstPoint = static_cast<std::uint32_t>(nextPoints_.size());
      c.pointCount = 0;
    }
    nextPoints_.push_back(f.point);
    ++next_.back().pointCount;
  }
}

void BulletWorld::DispatchContacts() {
  Gather();
  const std::size_t base = events_.size();  // above any dispatch still delivering (see events_)
  std::size_t i = 0, j = 0;
  while (i < contacts_.size() || j < next_.size()) {
    if (j == next_.size() || (i < contacts_.size() && contacts_[i] < next_[j])) {
      Event& e = events_.emplace_back(Event{contacts_[i++], kExit});
      e.contact.pointCount = 0;
    } else if (i == contacts_.size() || next_[j] < contacts_[i]) {
      events_.push_back({next_[j++], kEnter});
    } else {
      next_[j].trigger = contacts_[i].trigger;  // a pair keeps its kind until it ends
      if (next_[j].trigger) events_.push_back({next_[j], kStay});
      ++i;
      ++j;
    }
  }
  contacts_.swap(next_);
  points_.swap(nextPoints_);
  // The merge of two sorted lists leaves the events in (first, second) instance-id order. Indexes,
  // not references: a callback that ends contacts appends to the same buffers.
  for (std::size_t k = base; k < events_.size(); ++k) {
    const Event e = events_[k];
    Deliver(e.contact, e.kind);
  }
  events_.resize(base);
}

void BulletWorld::EndContactsOf(Collider& c) {
  const std::size_t base = ended_.size();
  auto keep = std::partition(contacts_.begin(), contacts_.end(),
                             [&](const Contact& k) { return k.a != &c && k.b != &c; });
  ended_.insert(ended_.end(), keep, contacts_.end());
  contacts_.erase(keep, contacts_.end());
  std::sort(contacts_.begin(), contacts_.end());
  std::sort(ended_.begin() + static_cast<std::ptrdiff_t>(base), ended_.end());
  // A pair whose enter (or stay) is still on its way is heard by everyone due before it ends.
  for (std::size_t d = 0; d < deliveries_.size(); ++d)
    if (deliveries_[d].side < 2 && (deliveries_[d].contact.a == &c || deliveries_[d].contact.b == &c)) RunDelivery(d);
  for (std::size_t k = base; k < ended_.size(); ++k) {
    Contact ended = ended_[k];
    ended.pointCount = 0;
    Deliver(ended, kExit);
  }
  ended_.resize(base);
}

void BulletWorld::Deliver(const Contact& contact, int kind) {
  // Earlier callbacks may have ended the pair or destroyed a side: check before each side.
  auto valid = [&] {
    if (world_.FindComponentById(contact.idA) != contact.a || world_.FindComponentById(contact.idB) != contact.b)
      return false;
    if (kind == kExit) return true;
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), contact);
    return it != contacts_.end() && it->idA == contact.idA && it->idB == contact.idB;
  };
  if (!valid()) return;
  if (contact.trigger) {
    if (kind == kExit) {
      DeliverTo(*contact.a, *contact.b, true, kind, nullptr);
      if (valid()) DeliverTo(*contact.b, *contact.a, true, kind, nullptr);
      return;
    }
    const std::size_t listed = receivers_.size();
    deliveries_.push_back(Delivery{contact, kind});
    RunDelivery(deliveries_.size() - 1);
    deliveries_.pop_back();
    receivers_.resize(listed);
    return;
  }
  // The two reports live in buffers kept per nesting depth, so their point lists keep capacity.
  if (collisionDepth_ == collisions_.size()) collisions_.push_back(std::make_unique<std::array<Collision, 2>>());
  auto& [forA, forB] = *collisions_[collisionDepth_];
  struct Depth {
    std::size_t& d;
    explicit Depth(std::size_t& depth) : d(depth) { ++d; }
    ~Depth() { --d; }
  } depth(collisionDepth_);
  const glm::vec3 relative = ArrivalVelocity(*contact.a) - ArrivalVelocity(*contact.b);
  const auto first = points_.begin() + contact.firstPoint;
  // Both reports are filled before any callback runs.
  forA.collider = contact.b;
  forA.rigidbody = contact.b->attachedRigidbody();
  forA.thisCollider = contact.a;
  forA.contacts.assign(first, first + contact.pointCount);
  forA.relativeVelocity = relative;
  forB.collider = contact.a;
  forB.rigidbody = contact.a->attachedRigidbody();
  forB.thisCollider = contact.b;
  forB.contacts.assign(first, first + contact.pointCount);
  for (ContactPoint& p : forB.contacts) p.normal = -p.normal;
  forB.relativeVelocity = -relative;
  if (kind == kExit) {
    DeliverTo(*contact.a, *contact.b, false, kind, &forA);
    if (!valid()) return;
    DeliverTo(*contact.b, *contact.a, false, kind, &forB);
    return;
  }
  Delivery delivery{contact, kind};
  delivery.forA = &forA;
  delivery.forB = &forB;
  const std::size_t listed = receivers_.size();
  deliveries_.push_back(delivery);
  RunDelivery(deliveries_.size() - 1);
  deliveries_.pop_back();
  receivers_.resize(listed);  // both sides' lists; nested calls keep to what lies above them
}

bool BulletWorld::BothExist(std::uint64_t idA, const Collider* a, std::uint64_t idB, const Collider* b) const {
  return world_.FindComponentById(idA) == a && world_.FindComponentById(idB) == b && !a->object().IsDestroyed() &&
         !b->object().IsDestroyed();
}

void BulletWorld::RunDelivery(std::size_t index) {
  // deliveries_ and receivers_ may grow during a callback: entries are found by index each time.
  // A side's receivers are listed above whatever is there, and dropped by Deliver when it ends.
  while (deliveries_[index].side < 2) {
    Delivery& d = deliveries_[index];
    const Contact c = d.contact;
    if (!BothExist(c.idA, c.a, c.idB, c.b)) {
      d.side = 2;
      break;
    }
    Collider& self = d.side == 0 ? *c.a : *c.b;
    Collider& other = d.side == 0 ? *c.b : *c.a;
    if (!d.started) {
      d.started = true;
      d.next = receivers_.size();
      for (const auto& component : self.object().components())
        receivers_.emplace_back(component.get(), component->GetInstanceId());
      d.end = receivers_.size();
    }
    if (d.next == d.end) {
      ++d.side;
      d.started = false;
      continue;
    }
    const auto [receiver, id] = receivers_[d.next++];
    if (world_.FindComponentById(id) != receiver || receiver->IsDestroyed()) continue;
    const int kind = d.kind;
    const Collision* report = d.side == 0 ? d.forA : d.forB;
    if (c.trigger) {
      if (kind == kEnter) receiver->OnTriggerEnter(other);
      else receiver->OnTriggerStay(other);
    } else if (kind == kEnter) {
      receiver->OnCollisionEnter(*report);
    }
  }
}

void BulletWorld::DeliverTo(Collider& self, Collider& other, bool trigger, int kind, const Collision* collision) {
  Object& object = self.object();
  if (object.IsDestroyed()) return;
  const std::size_t base = receivers_.size();
  for (const auto& c : object.components()) receivers_.emplace_back(c.get(), c->GetInstanceId());
  const std::size_t end = receivers_.size();
  const std::uint64_t otherId = other.GetInstanceId();
  for (std::size_t k = base; k < end; ++k) {
    const auto [c, id] = receivers_[k];
    if (world_.FindComponentById(id) != c || c->IsDestroyed()) continue;
    if (world_.FindComponentById(otherId) != &other) break;
    if (trigger) {
      if (kind == kEnter) c->OnTriggerEnter(other);
      else if (kind == kStay) c->OnTriggerStay(other);
      else c->OnTriggerExit(other);
    } else {
      if (kind == kEnter) c->OnCollisionEnter(*collision);
      else if (kind == kExit) c->OnCollisionExit(*collision);
    }
  }
  receivers_.resize(base);
}

}  // namespace Engine::Physics::detail
