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

std::vector<Contact> BulletWorld::Gather() {
  std::vector<Contact> found;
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
      Contact c;
      c.a = swap ? c1 : c0;
      c.b = swap ? c0 : c1;
      c.idA = c.a->GetInstanceId();
      c.idB = c.b->GetInstanceId();
      c.trigger = c0->isTrigger || c1->isTrigger;
      const glm::vec3 onB = ToGlm(pt.m_normalWorldOnB);  // points from body 1 towards body 0
      c.points.push_back({(ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f,
                          swap ? -onB : onB, pt.getDistance()});
      found.push_back(std::move(c));
    }
  }
  std::stable_sort(found.begin(), found.end());
  std::vector<Contact> merged;
  for (Contact& c : found) {
    if (!merged.empty() && merged.back().idA == c.idA && merged.back().idB == c.idB) {
      merged.back().points.insert(merged.back().points.end(), c.points.begin(), c.points.end());
      continue;
    }
    merged.push_back(std::move(c));
  }
  return merged;
}

void BulletWorld::DispatchContacts() {
  std::vector<Contact> now = Gather();
  std::vector<std::pair<Contact, EventKind>> events;
  std::size_t i = 0, j = 0;
  while (i < contacts_.size() || j < now.size()) {
    if (j == now.size() || (i < contacts_.size() && contacts_[i] < now[j])) {
      contacts_[i].points.clear();
      events.emplace_back(contacts_[i++], kExit);
    } else if (i == contacts_.size() || now[j] < contacts_[i]) {
      events.emplace_back(now[j++], kEnter);
    } else {
      now[j].trigger = contacts_[i].trigger;  // a pair keeps its kind until it ends
      if (now[j].trigger) events.emplace_back(now[j], kStay);
      ++i;
      ++j;
    }
  }
  contacts_ = std::move(now);
  // The merge of two sorted lists leaves the events in (first, second) instance-id order.
  for (const auto& [contact, kind] : events) Deliver(contact, kind);
}

void BulletWorld::EndContactsOf(Collider& c) {
  std::vector<Contact> ended;
  auto keep = std::partition(contacts_.begin(), contacts_.end(),
                             [&](const Contact& k) { return k.a != &c && k.b != &c; });
  ended.assign(std::make_move_iterator(keep), std::make_move_iterator(contacts_.end()));
  contacts_.erase(keep, contacts_.end());
  std::sort(contacts_.begin(), contacts_.end());
  std::sort(ended.begin(), ended.end());
  for (Contact& k : ended) {
    k.points.clear();
    Deliver(k, kExit);
  }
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
    DeliverTo(*contact.a, *contact.b, true, kind, nullptr);
    if (valid()) DeliverTo(*contact.b, *contact.a, true, kind, nullptr);
    return;
  }
  const glm::vec3 relative = ArrivalVelocity(*contact.a) - ArrivalVelocity(*contact.b);
  Collision forA;
  forA.collider = contact.b;
  forA.rigidbody = contact.b->attachedRigidbody();
  forA.thisCollider = contact.a;
  forA.contacts = contact.points;
  forA.relativeVelocity = relative;
  DeliverTo(*contact.a, *contact.b, false, kind, &forA);
  if (!valid()) return;
  Collision forB;
  forB.collider = contact.a;
  forB.rigidbody = contact.a->attachedRigidbody();
  forB.thisCollider = contact.b;
  forB.contacts = contact.points;
  for (ContactPoint& p : forB.contacts) p.normal = -p.normal;
  forB.relativeVelocity = -relative;
  DeliverTo(*contact.b, *contact.a, false, kind, &forB);
}

void BulletWorld::DeliverTo(Collider& self, Collider& other, bool trigger, int kind, const Collision* collision) {
  Object& object = self.object();
  if (object.IsDestroyed()) return;
  std::vector<std::pair<Component*, std::uint64_t>> receivers;
  for (const auto& c : object.components()) receivers.emplace_back(c.get(), c->GetInstanceId());
  const std::uint64_t otherId = other.GetInstanceId();
  for (const auto& [c, id] : receivers) {
    if (world_.FindComponentById(id) != c || c->IsDestroyed()) continue;
    if (world_.FindComponentById(otherId) != &other) return;
    if (trigger) {
      if (kind == kEnter) c->OnTriggerEnter(other);
      else if (kind == kStay) c->OnTriggerStay(other);
      else c->OnTriggerExit(other);
    } else {
      if (kind == kEnter) c->OnCollisionEnter(*collision);
      else if (kind == kExit) c->OnCollisionExit(*collision);
    }
  }
}

}  // namespace Engine::Physics::detail
